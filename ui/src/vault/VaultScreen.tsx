// The vault screen at /vault and its nested item routes.
import { currentLocation } from '../shell/routing';
import { ItemViewScreen } from './item_view/ItemViewScreen';

const itemRoute = /^\/vault\/([^/]+)$/;

export function VaultScreen() {
  const match = itemRoute.exec(currentLocation.value.path);
  const id = match?.[1];
  return (
    <section class="route-group" data-route-group="unlocked">
      {id !== undefined && id !== 'new' ? <ItemViewScreen id={decodeURIComponent(id)} /> : null}
    </section>
  );
}
