// The three embedded faces: Inter for text, Sora for display headings, JetBrains Mono for
// passwords and codes. Each script subset is its own file, loaded only when a page uses it.
import '@fontsource-variable/inter/wght.css';
import '@fontsource-variable/sora/wght.css';
import '@fontsource/jetbrains-mono/400.css';
import '@fontsource/jetbrains-mono/600.css';
