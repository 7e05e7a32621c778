// Runs a WebAssembly command module (wasm32-wasi) under node's WASI, with
// the arguments given and this process's output streams:
//   node --no-warnings tools/run-wasi.mjs PROGRAM.wasm [ARG...]
// Standard input, when it is a pipe or a file, is read whole first and
// given to the module as a file: node's WASI reads nothing from a pipe.
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { isatty } from 'node:tty';
import process from 'node:process';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
let stdin = 0;
let folder = null;
if (!isatty(0)) {
  folder = mkdtempSync(join(tmpdir(), 'run-wasi-'));
  const file = join(folder, 'stdin');
  const chunks = [];
  for await (const chunk of process.stdin) chunks.push(chunk);
  writeFileSync(file, Buffer.concat(chunks));
  stdin = openSync(file, 'r');
}
try {
  const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: {}, stdin, returnOnExit: true });
  const module = await WebAssembly.compile(readFileSync(program));
  // wasiImport rather than getImportObject(), which node 18 (Debian 12's) lacks.
  const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
  process.exitCode = wasi.start(instance);
} finally {
  if (folder !== null) {
    closeSync(stdin);
    rmSync(folder, { recursive: true });
  }
}
