// Validates bills of materials with the CycloneDX project's own strict JSON
// validator (@cyclonedx/cyclonedx-library), against the schema of the
// specVersion each file declares.
//   node tools/bom/validate.mjs FILE.cdx.json...
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const CDX = createRequire(import.meta.url)('@cyclonedx/cyclonedx-library');

let failed = false;
for (const file of process.argv.slice(2)) {
  const text = readFileSync(file, 'utf8');
  const version = JSON.parse(text).specVersion;
  if (!Object.values(CDX.Spec.Version).includes(version)) throw new Error(`${file}: no schema for specVersion ${version}`);
  const errors = await new CDX.Validation.JsonStrictValidator(version).validate(text);
  if (errors === null) {
    console.log(`valid: ${file} (CycloneDX ${version}, strict)`);
  } else {
    failed = true;
    console.error(`INVALID: ${file} (CycloneDX ${version}, strict):\n${JSON.stringify(errors, null, 1)}`);
  }
}
if (process.argv.length < 3) throw new Error('usage: node tools/bom/validate.mjs FILE.cdx.json...');
process.exitCode = failed ? 1 : 0;
