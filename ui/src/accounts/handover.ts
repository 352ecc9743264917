import { signal } from '@preact/signals';

// The e-mail one sign-in screen hands to the next (registration → sign-in, sign-in → hint).
// Read once by the screen that receives it, so it never outlives that hand-over.
const handedOver = signal<string | null>(null);

export function handOverEmail(email: string): void {
  handedOver.value = email;
}

export function takeHandedOverEmail(): string | null {
  const email = handedOver.peek();
  handedOver.value = null;
  return email;
}
