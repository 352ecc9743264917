// The warning under a server address that the core judged insecure: plain http:// to another
// machine. Shown where an address is chosen and where the active account's server is shown.
import { Banner } from '../components/fields';

export function InsecureServerWarning() {
  return (
    <Banner tone="warning">
      This server address starts with http:// and leads to another machine: anyone on the way can read and change what
      is sent, your vault included. Use an https:// address.
    </Banner>
  );
}
