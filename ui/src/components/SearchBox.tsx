// A search field with its magnifier and a clear button of its own (the input's built-in one is
// hidden, so there is only one).
import { Search, X } from 'lucide-preact';

import './SearchBox.css';

interface SearchBoxProps {
  value: string;
  placeholder: string;
  label: string;
  onChange: (text: string) => void;
  // Extra class for where the box sits on its screen.
  class?: string;
}

export function SearchBox({ value, placeholder, label, onChange, class: extra }: SearchBoxProps) {
  return (
    <div class={extra ? `search-box ${extra}` : 'search-box'}>
      <Search size={18} aria-hidden="true" />
      <input
        type="search"
        value={value}
        placeholder={placeholder}
        aria-label={label}
        autoComplete="off"
        autoCapitalize="off"
        autoCorrect="off"
        spellcheck={false}
        onInput={(event) => onChange(event.currentTarget.value)}
      />
      {value && (
        <button
          type="button"
          class="icon-btn"
          title="Clear search"
          aria-label="Clear search"
          onClick={() => onChange('')}
        >
          <X size={16} />
        </button>
      )}
    </div>
  );
}
