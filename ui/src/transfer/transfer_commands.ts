// The export and import commands. The core builds, encrypts, reads and writes the files on a
// worker thread; the page only sends the user's choices and shows the answers, so neither a
// decrypted export nor a chosen file's content ever passes through it.
type NoArgs = Record<string, never>;

export type ExportFormatValue = 'json' | 'csv' | 'encrypted_json';

export interface ImportChoices {
  formats: { value: string; label: string }[];
  folders: { id: string; name: string }[];
}

export type ImportPrepared =
  { items: number; folders: number } | { passwordNeeded: true; message: string } | { cancelled: true };

export interface TransferProgressEvent {
  step: string;
  done: number;
  total: number;
  text: string; // "Encrypting 40%", worded by the core as on the terminal
}

declare module '../bridge/commands' {
  interface CommandMap {
    // "File password is required" or "File passwords do not match", else null.
    export_file_password_problem: { args: { password: string; confirmation: string }; result: string | null };
    // A new export or import, named by the number its later commands carry.
    transfer_begin: { args: NoArgs; result: number };
    // Builds the file, then asks where to save it; false when the user cancelled.
    vault_export: {
      args: {
        transferId: number;
        format: ExportFormatValue;
        passwordProtected: boolean;
        masterPassword: string;
        filePassword?: string;
        filePasswordConfirmation?: string;
      };
      result: { saved: boolean };
    };
    import_choices: { args: NoArgs; result: ImportChoices };
    // Null when the user closed the picker.
    import_choose_file: { args: { format: string }; result: { fileId: number; name: string } | null };
    // Parses and keeps the items until import_run or transfer_cancel.
    import_prepare: {
      args: {
        transferId: number;
        format: string;
        fileId?: number;
        text?: string;
        filePassword?: string;
        folderId?: string;
      };
      result: ImportPrepared;
    };
    import_run: { args: { transferId: number }; result: { items: number; synced: boolean } | { cancelled: true } };
    // Stops that export or import wherever it is, and drops its prepared items.
    transfer_cancel: { args: { transferId: number }; result: null };
  }
}

declare module '../bridge/host_events' {
  interface HostEventMap {
    transfer_progress: TransferProgressEvent;
  }
}
