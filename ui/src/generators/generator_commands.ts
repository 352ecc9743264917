// The generators' host commands: values are made in the core from the stored options; the history
// is kept there, encrypted per account, and mirrored to the page as `generatorHistory`.
export type GeneratorMode = 'password' | 'passphrase' | 'username';

export interface SshKeyAnswer {
  privateKey: string;
  publicKey: string;
  keyFingerprint: string;
}

type NoArgs = Record<string, never>;

declare module '../bridge/commands' {
  interface CommandMap {
    generate: { args: { mode: GeneratorMode }; result: string };
    generator_history_add: { args: { value: string }; result: unknown };
    generator_history_clear: { args: NoArgs; result: unknown };
    ssh_key_generate: { args: NoArgs; result: SshKeyAnswer };
    ssh_fingerprint: { args: { publicKey: string }; result: string };
  }
}
