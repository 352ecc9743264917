import './PasswordText.css';

type CharClass = 'letter' | 'digit' | 'special';

function classOf(char: string): CharClass {
  if (/^[0-9]$/.test(char)) return 'digit';
  if (/^[A-Za-z]$/.test(char)) return 'letter';
  return 'special';
}

// Neighbouring characters of one class share a span, so a long password stays a handful of nodes.
function runsOf(value: string): { kind: CharClass; text: string }[] {
  const runs: { kind: CharClass; text: string }[] = [];
  for (const char of value) {
    const kind = classOf(char);
    const last = runs[runs.length - 1];
    if (last && last.kind === kind) last.text += char;
    else runs.push({ kind, text: char });
  }
  return runs;
}

export function PasswordText({ value }: { value: string }) {
  return (
    <span class="password-text">
      {runsOf(value).map((run, index) =>
        run.kind === 'letter' ? (
          run.text
        ) : (
          <span key={index} class={run.kind === 'digit' ? 'pw-num' : 'pw-special'}>
            {run.text}
          </span>
        ),
      )}
    </span>
  );
}
