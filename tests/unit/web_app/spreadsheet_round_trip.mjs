// The register exported to CSV and opened by a real spreadsheet program (LibreOffice, headless):
// every tag must arrive whole, as text, not as a number shown as 8.26E+14.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { registerColumns } from '../../../resources/web/js/core/lists.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { toCsv } from '../../../resources/web/js/rules/csv.js';

const office = process.env.LIBREOFFICE || 'libreoffice';

// The cells of a flat OpenDocument spreadsheet, each with its value type and its text.
function cellsOf(fods) {
  const cells = [];
  for (const m of fods.matchAll(/<table:table-cell([^>]*?)(?:\/>|>([\s\S]*?)<\/table:table-cell>)/g)) {
    const type = /office:value-type="([^"]+)"/.exec(m[1]);
    const textOf = (m[2] || '').replace(/<[^>]+>/g, '').trim();
    cells.push({ type: type ? type[1] : '', text: textOf });
  }
  return cells;
}

test('tags exported to CSV come back whole from a spreadsheet program', () => {
  const farm = new Farm(createEmptyDocument(''), { today: '2026-03-10', nowIso: () => '2026-03-10T09:00:00Z' });
  const typed = [
    { officialTag: 'UK0 123456 00001', electronicTag: '826012345600001', species: 'Sheep' },
    { officialTag: 'uk123450600001', electronicTag: '826 0000 1234 5678', species: 'Cattle' },
  ];
  for (const fields of typed) assert.equal(farm.saveAnimal(fields).ok, true);
  const columns = registerColumns(farm).filter((c) => !c.printOnly);
  const dir = mkdtempSync(join(tmpdir(), 'ploverly-sheet-'));
  try {
    writeFileSync(join(dir, 'register.csv'), toCsv(columns, farm.doc.animals));
    execFileSync(office, [`-env:UserInstallation=${pathToFileURL(join(dir, 'profile')).href}`, '--headless',
      '--convert-to', 'fods', '--outdir', dir, join(dir, 'register.csv')], { stdio: 'pipe', timeout: 120000 });
    const cells = cellsOf(readFileSync(join(dir, 'register.fods'), 'utf8'));
    for (const [i, expected] of [['826 012345600001', 'UK0 123456 00001'],
      ['826 000012345678', 'UK 123450 600001']].entries()) {
      for (const tag of expected) {
        const cell = cells.find((c) => c.text.replace(/\s/g, '') === tag.replace(/\s/g, ''));
        assert.ok(cell, `${tag} is in the spreadsheet (animal ${i + 1})`);
        assert.deepEqual(cell, { type: 'string', text: tag }, `${tag} is kept as text, every digit`);
      }
    }
    assert.ok(!cells.some((c) => c.type === 'float' && c.text.replace(/\D/g, '').length >= 12),
      'no tag turned into a number');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
