// SPDX-License-Identifier: GPL-3.0-or-later
// The site's entry point; dosologia.html starts the same code with the wasm
// inside it and no service worker.
import { start } from './app.js';

start();
