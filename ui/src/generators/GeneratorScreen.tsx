// The generator screen at /generator.
import { History } from 'lucide-preact';
import { useState } from 'preact/hooks';

import { IconButton } from '../components/Button';
import { ScreenBody } from '../components/ScreenBody';
import { ScreenHeader } from '../components/ScreenHeader';
import { GeneratorHistoryDialog } from './GeneratorHistoryDialog';
import { GeneratorPanel } from './GeneratorPanel';
import './generators.css';

export function GeneratorScreen() {
  const [historyOpen, setHistoryOpen] = useState(false);
  return (
    <section class="generator-screen" data-route-group="unlocked">
      <ScreenHeader
        title="Generator"
        actions={
          <IconButton label="Generator history" icon={<History size={20} />} onClick={() => setHistoryOpen(true)} />
        }
      />
      <ScreenBody>
        <GeneratorPanel />
      </ScreenBody>
      <GeneratorHistoryDialog open={historyOpen} onClose={() => setHistoryOpen(false)} />
    </section>
  );
}
