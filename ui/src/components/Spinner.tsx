import './Spinner.css';

export function Spinner({ size = 24 }: { size?: number }) {
  return <span class="spinner" role="progressbar" aria-label="Loading" style={{ width: size, height: size }} />;
}
