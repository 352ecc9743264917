// The send screens' host commands. The core keeps the sends and does every change; the page
// builds the form and shows what the core answers.
export interface SendEntry {
  id: string;
  accessId: string;
  // 0 text, 1 file
  type: number;
  name: string;
  notes: string;
  keyMaterial: string;
  text: { text: string; hidden: boolean } | null;
  file: { id: string; fileName: string; size: string; sizeName: string } | null;
  maxAccessCount: number | null;
  accessCount: number;
  disabled: boolean;
  hideEmail: boolean;
  revisionDate: string;
  expirationDate: string | null;
  deletionDate: string;
  hasPassword: boolean;
  link: string;
}

export interface SendForm {
  id?: string;
  type: number;
  name: string;
  notes: string;
  text: string;
  hidden: boolean;
  fileName: string | null;
  deletionDate: string;
  expirationDate: string | null;
  maxAccessCount: number | null;
  password: string;
  disabled: boolean;
  hideEmail: boolean;
  keyMaterial?: string;
}

// A file the user chose; the host keeps the file itself and gives the page a token for it.
export interface ChosenFile {
  token: string;
  name: string;
  tooLarge: boolean;
}

export type SaveSendArgs = {
  form: SendForm;
  fileToken?: string;
  // A choice of days, counted by the core from the moment it saves; absent: the form's date.
  deletionDays?: number;
  expirationDays?: number;
};

declare module '../bridge/commands' {
  interface CommandMap {
    send_list: { args: Record<string, never>; result: SendEntry[] };
    send_choose_file: { args: Record<string, never>; result: ChosenFile | null };
    send_save: { args: SaveSendArgs; result: SendEntry };
    send_delete: { args: { id: string }; result: null };
    send_remove_password: { args: { id: string }; result: SendEntry };
  }
}
