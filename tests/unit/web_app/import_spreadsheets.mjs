// Sheets as a real spreadsheet program writes them: LibreOffice (headless) saves one small herd
// book as .xlsx, .ods and a semicolon-separated Windows-1252 CSV, and each must propose the same
// animals: title rows skipped, date cells read from their serial numbers, a number cell's
// electronic tag kept whole, accents intact, the dam found further down.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { proposeAnimals } from '../../../resources/web/js/rules/import_animals.js';

const office = process.env.LIBREOFFICE || 'libreoffice';

const cellOf = (attributes, text) => `<table:table-cell ${attributes}><text:p>${text}</text:p></table:table-cell>`;
const cell = (v) => {
  if (v && v.date) {
    return cellOf(`table:style-name="ce1" office:value-type="date" office:date-value="${v.date}"`, v.date);
  }
  if (typeof v === 'number') return cellOf(`office:value-type="float" office:value="${v}"`, v);
  return v === '' ? '<table:table-cell/>' : cellOf('office:value-type="string"', v);
};
const row = (r) => `<table:table-row>${r.map(cell).join('')}</table:table-row>`;
const table = (name, rows) => `<table:table table:name="${name}">${rows.map(row).join('')}</table:table>`;

const HERD = [
  ['Herd book, Smith Farm'],
  [''],
  ['Ear tag', 'Name', 'DOB', 'Sex', 'Dam', 'Breed', 'EID'],
  ['uk123450600001', 'Hélène', { date: '2019-03-14' }, 'F', '', 'Limousin', 826012345600001],
  ['UK 123450 700002', 'Bramble', { date: '2020-11-02' }, 'heifer', 'UK 123450 200004', 'Limousin', ''],
  ['UK 123450 200004', 'Daisy', { date: '2015-04-30' }, 'cow', '', 'Hereford', ''],
];
const MEDICINES = [['Medicine', 'Meat days'], ['Alamycin', 28]];
const NS = 'urn:oasis:names:tc:opendocument:xmlns';

function flatSpreadsheet() {
  return `<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="${NS}:office:1.0" xmlns:table="${NS}:table:1.0" xmlns:text="${NS}:text:1.0"
 xmlns:number="${NS}:datastyle:1.0" xmlns:style="${NS}:style:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="N1">
  <number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/>
  <number:text>/</number:text><number:year number:style="long"/>
 </number:date-style>
 <number:number-style style:name="N2">
  <number:number number:decimal-places="0" number:min-integer-digits="1"/>
 </number:number-style>
 <style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
</office:automatic-styles>
<office:body>
<office:spreadsheet>${table('Herd', HERD)}${table('Medicines', MEDICINES)}</office:spreadsheet>
</office:body>
</office:document>`;
}

function convert(dir, source, target) {
  execFileSync(office, [`-env:UserInstallation=${pathToFileURL(join(dir, 'profile')).href}`, '--headless',
    '--convert-to', target, '--outdir', dir, source], { stdio: 'pipe', timeout: 120000 });
}

test('an .xlsx, an .ods and a Windows-1252 CSV from a spreadsheet program propose the same animals', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'ploverly-import-'));
  try {
    const source = join(dir, 'herd.fods');
    writeFileSync(source, flatSpreadsheet());
    convert(dir, source, 'xlsx');
    convert(dir, source, 'ods');
    // Separator ";" (59), text quoted with '"' (34), character set Windows-1252 (1).
    convert(dir, source, 'csv:Text - txt - csv (StarCalc):59,34,1');
    const csv = readFileSync(join(dir, 'herd.csv'));
    assert.ok(csv.includes(0xe9) && !csv.includes(0xc3), 'the CSV is in Windows-1252, not UTF-8');
    for (const name of ['herd.xlsx', 'herd.ods', 'herd.csv']) {
      const bytes = readFileSync(join(dir, name));
      const register = { animals: [], groups: [], locations: [], species: [] };
      // The sheet gives no origin: the farmer's answer, as the screen asks it.
      const result = await proposeAnimals(new Uint8Array(bytes), name, register,
        { today: '2026-03-10', defaultOrigin: 'born' });
      assert.equal(result.ok, true, `${name}: ${result.error}`);
      if (name !== 'herd.csv') assert.deepEqual(result.sheets.map((s) => s.name), ['Herd', 'Medicines'], name);
      assert.equal(result.options.headingRow, 2, name);
      assert.deepEqual(result.options.columns,
        ['officialTag', 'name', 'birthDate', 'sex', 'dam', 'breed', 'electronicTag'], name);
      const rows = result.plan.rows;
      assert.deepEqual(rows.map((r) => r.problems), [[], [], []], name);
      assert.deepEqual(rows.map((r) => [r.animal.officialTag, r.animal.name, r.animal.birthDate, r.animal.sex]), [
        ['UK 123450 600001', 'Hélène', '2019-03-14', 'female'],
        ['UK 123450 700002', 'Bramble', '2020-11-02', 'female'],
        ['UK 123450 200004', 'Daisy', '2015-04-30', 'female'],
      ], name);
      assert.equal(rows[0].animal.electronicTag, '826 012345600001', name);
      assert.equal(rows[1].dam.row, rows[2], `${name}: the dam further down`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
