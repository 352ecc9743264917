// The generator: mode tabs, the current value with its buttons, and the options of the mode. With
// `onUse` it is the dialog's panel and hands the value over; without, it is the screen's and copies.
import { Copy, RefreshCw } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { Button, IconButton } from '../components/Button';
import { copyToClipboard } from '../components/CopyButton';
import { PasswordText } from '../components/PasswordText';
import { settings } from '../store/store_mirror';
import type { GeneratorMode } from './generator_commands';
import { MODE_LABELS, panelModes } from './generator_options';
import { generatorOptions, saveMode } from './generator_settings';
import { PassphraseOptionsSection, PasswordOptionsSection, UsernameOptionsSection } from './GeneratorOptionSections';
import './generators.css';

export interface GeneratorPanelProps {
  only?: 'password' | 'username';
  onUse?: (value: string) => void;
}

// A new value whenever the mode or the stored options change, and on Regenerate. An answer that
// arrives after a newer request is dropped, so the box always shows the latest options' value.
function useGeneratedValue(mode: GeneratorMode): [string, () => void] {
  const [value, setValue] = useState('');
  const [round, setRound] = useState(0);
  const stored = settings.value.generator;
  useEffect(() => {
    let current = true;
    invoke('generate', { mode }).then((generated) => {
      if (current) setValue(generated);
    }, showFailure);
    return () => {
      current = false;
    };
  }, [mode, stored, round]);
  return [value, () => setRound((count) => count + 1)];
}

function ModeTabs({
  tabs,
  mode,
  onChoose,
}: {
  tabs: GeneratorMode[];
  mode: GeneratorMode;
  onChoose: (mode: GeneratorMode) => void;
}) {
  if (tabs.length === 0) return null;
  return (
    <div class="generator-tabs" role="tablist">
      {tabs.map((tab) => (
        <button
          key={tab}
          type="button"
          role="tab"
          aria-selected={tab === mode}
          class={`generator-tab${tab === mode ? ' generator-tab-active' : ''}`}
          onClick={() => onChoose(tab)}
        >
          {MODE_LABELS[tab]}
        </button>
      ))}
    </div>
  );
}

function ValueText({ mode, value }: { mode: GeneratorMode; value: string }) {
  if (mode !== 'username') return <PasswordText value={value} />;
  if (value === '') return <span class="generator-missing">Enter the required fields</span>;
  return <span class="generator-username">{value}</span>;
}

export function GeneratorPanel({ only, onUse }: GeneratorPanelProps) {
  const options = generatorOptions.value;
  const modes = panelModes(only, options.type);
  const [mode, setMode] = useState<GeneratorMode>(modes.start);
  const [value, regenerate] = useGeneratedValue(mode);

  const choose = (next: GeneratorMode) => {
    setMode(next);
    void saveMode(next);
  };
  const record = () => invoke('generator_history_add', { value }).catch(showFailure);
  const copy = () => {
    if (value === '') return;
    void record();
    copyToClipboard(value, MODE_LABELS[mode]);
  };
  const use = () => {
    void record();
    onUse?.(value);
  };

  return (
    <div class="generator-panel">
      <ModeTabs tabs={modes.tabs} mode={mode} onChoose={choose} />
      <div class="generator-value">
        <div class="generator-value-text" data-testid="generated-value">
          <ValueText mode={mode} value={value} />
        </div>
        <IconButton label="Regenerate" icon={<RefreshCw size={18} />} onClick={regenerate} />
        {!onUse && <IconButton label="Copy" icon={<Copy size={18} />} onClick={copy} />}
      </div>
      {mode === 'password' && <PasswordOptionsSection options={options.password} />}
      {mode === 'passphrase' && <PassphraseOptionsSection options={options.passphrase} />}
      {mode === 'username' && <UsernameOptionsSection options={options.username} />}
      {onUse && (
        <Button block disabled={value === ''} onClick={use}>
          {`Use this ${mode}`}
        </Button>
      )}
    </div>
  );
}
