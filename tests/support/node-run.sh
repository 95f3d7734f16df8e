#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program built by Emscripten under Node, as CTest's emulator. Under
# Node 18 and later the loader of Emscripten 3.1.6 would fetch() its .wasm
# as if it were a URL: without fetch it reads the file.
exec node --no-experimental-fetch "$@"
