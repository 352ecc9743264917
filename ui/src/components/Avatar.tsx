import { avatarColor, avatarInitials } from './avatar_look';
import './Avatar.css';

export interface AvatarProps {
  name?: string | null;
  email: string;
  color?: string | null;
  size?: number;
}

export function Avatar({ name, email, color, size = 36 }: AvatarProps) {
  return (
    <span
      class="avatar"
      aria-hidden="true"
      style={{
        width: size,
        height: size,
        background: avatarColor(email, color),
        fontSize: `${0.38 * size}px`,
      }}
    >
      {avatarInitials(name, email)}
    </span>
  );
}
