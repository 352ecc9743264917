// What this client and its server are, and the links out to the web vault and the server's source.
import { Code, ExternalLink, Globe, Info, Server } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { Row } from '../components/Row';
import { Section } from '../components/Section';
import { account, clientVersion, serverSourceUrl } from '../store/store_mirror';
import { openAddress, openWebVault } from './settings_actions';
import './settings_commands';

// Asked once per showing of the screen; a server that does not tell simply shows no version.
function useServerVersion(): string | null {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    let shown = true;
    invoke('server_version').then(
      (answer) => shown && setVersion(answer),
      () => {},
    );
    return () => {
      shown = false;
    };
  }, []);
  return version;
}

export function AboutSection() {
  const version = useServerVersion();
  const sourceUrl = serverSourceUrl.value;
  const external = <ExternalLink size={16} aria-hidden="true" />;
  return (
    <Section title="About">
      <Row icon={<Info size={20} />} title="Zandrel client" subtitle={`Version ${clientVersion.value}`} />
      <Row
        icon={<Server size={20} />}
        title="Server"
        subtitle={`${account.value?.serverUrl ?? ''}${version ? ` · Quorvath ${version}` : ''}`}
      />
      <Row
        icon={<Globe size={20} />}
        title="Open web vault"
        trailing={external}
        onClick={() => openWebVault('vault')}
      />
      {sourceUrl && (
        <Row
          icon={<Code size={20} />}
          title="Quorvath on GitHub"
          trailing={external}
          onClick={() => openAddress(sourceUrl)}
        />
      )}
    </Section>
  );
}
