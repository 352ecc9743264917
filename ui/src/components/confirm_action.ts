import { signal } from '@preact/signals';

export interface ConfirmRequest {
  title: string;
  body: string;
  confirmLabel?: string;
  danger?: boolean;
}

interface PendingConfirm extends ConfirmRequest {
  answer: (confirmed: boolean) => void;
}

// The one open confirmation; the root's ConfirmDialog shows it.
export const pendingConfirm = signal<PendingConfirm | null>(null);

// Resolves true only for the confirm button. A newer request replaces an open one, which then
// counts as cancelled so its caller is not left waiting.
export function confirmAction(request: ConfirmRequest): Promise<boolean> {
  pendingConfirm.value?.answer(false);
  return new Promise((resolve) => {
    const pending: PendingConfirm = {
      ...request,
      answer: (confirmed) => {
        if (pendingConfirm.peek() === pending) pendingConfirm.value = null;
        resolve(confirmed);
      },
    };
    pendingConfirm.value = pending;
  });
}
