// The spinner that fills the window while the app gets ready to show a screen.
import { Spinner } from '../../components/Spinner';
import './AppLoading.css';

export function AppLoading() {
  return (
    <div class="app-loading">
      <Spinner size={32} />
    </div>
  );
}
