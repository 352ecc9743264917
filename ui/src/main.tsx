import { render } from 'preact';

import './shell/fonts';
import './shell/palette.css';
import './shell/base.css';
import { App } from './shell/App';

const root = document.getElementById('root');
if (root) render(<App />, root);
