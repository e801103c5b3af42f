// Bringing animals in from a spreadsheet: the farmer picks the file, sees its first rows with the
// meaning guessed for each column, confirms or changes them, sees what will be added and every
// problem by row (fixing or leaving out each), and imports it as one change that can be undone.
import { h, select } from './dom.js';
import { pickFiles } from './photos.js';
import { takeSnapshot } from '../core/bridge.js';
import { ANIMAL_FIELDS } from '../rules/import_columns.js';
import { importChange, planAnimals, proposeFromSheet } from '../rules/import_animals.js';
import { readInWorker } from './import_reader.js';
import { TREATMENT_FIELDS, planTreatments, proposeTreatments, treatmentChange } from '../rules/import_treatments.js';
import { formatDate } from '../rules/dates.js';
import { DateField } from './date_field.js';
import { animalIdentity } from '../rules/tags.js';
import { openGroupWeighing } from './group_weighing.js';

const ACCEPT = '.csv,.txt,.tsv,.xlsx,.ods,.xls,text/csv';
const SHOWN_ROWS = 100;
const SAMPLE_ROWS = 5;
export const SNAPSHOT_REASON = 'before import';

const registerOf = (farm) => ({
  ...farm.doc, species: farm.doc.settings.species, keptSpecies: farm.doc.settings.keptSpecies || [],
});
const readOptions = (farm, order) => ({ today: farm.today, order, recordsBegan: farm.doc.settings.recordsBegan || '' });
const freshChoices = () => ({ fixes: new Map(), leftOut: new Set(), declined: emptyDeclined() });

// What a sheet can hold: the animals themselves, or the medicine book of animals already here.
const KINDS = {
  animals: {
    label: 'Animals', one: 'animal', many: 'animals', fields: ANIMAL_FIELDS,
    plan: planAnimals, propose: proposeFromSheet, change: importChange,
    heads: ['Official tag', 'Electronic tag', 'Management tag', 'Name', 'Species', 'Sex', 'Born', 'Origin', 'Dam'],
    cells: (r, parent) => [r.animal.officialTag, r.animal.electronicTag, r.animal.managementTag, r.animal.name,
      r.animal.species, r.animal.sex, formatDate(r.animal.birthDate), originText(r.animal), parent(r.dam)],
  },
  treatments: {
    label: 'Medicine records', one: 'medicine record', many: 'medicine records', fields: TREATMENT_FIELDS,
    plan: planTreatments, propose: proposeTreatments, change: treatmentChange,
    heads: ['Date', 'Animal', 'Medicine', 'Batch', 'Dose', 'Withdrawal (meat / milk)', 'Given by'],
    cells: (r) => [formatDate(r.record.date),
      r.animal ? animalIdentity(r.animal) : '', r.record.medicine,
      r.record.batch, `${r.record.dose} ${r.record.doseUnit}`.trim(),
      `${r.record.meatDays} / ${r.record.notForMilk ? 'not for milk' : r.record.milkDays} days`, r.record.givenBy],
  },
};
const originText = (a) => {
  if (a.origin === 'born') return 'Born here';
  if (a.origin !== 'bought') return '';
  const on = formatDate(a.originDate);
  return a.originBeforeRecords ? `Before records began (${on})` : `Bought in ${on}`.trim();
};
const kindOf = (st) => KINDS[st.kind || 'animals'];
const counted = (n, kind) => `${n} ${n === 1 ? kind.one : kind.many}`;

export async function chooseImportFile(app) {
  const [file] = await pickFiles({ accept: ACCEPT, multiple: false });
  if (!file) return;
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    window.alert(`The file could not be read: ${e.message}`);
    return;
  }
  await importSpreadsheet(app, bytes, file.name);
}

// The rows read so far, shown while the worker reads.
function showReading(app, fileName, rows) {
  const status = document.getElementById('import-reading');
  if (status) status.textContent = rows ? `Reading "${fileName}": ${rows.toLocaleString('en-GB')} rows so far…`
    : `Reading "${fileName}"…`;
}

// The file's sheets read in the worker, and the first proposed as animals.
async function proposeFromFile(app, bytes, fileName, reading) {
  app.importState = { fileName, reading: true };
  app.show('import');
  const read = await readInWorker(bytes, fileName, { onProgress: ({ rows }) => showReading(app, fileName, rows) });
  if (!read.ok) return read;
  return { ok: true, sheets: read.sheets, ...proposeFromSheet(read.sheets[0], registerOf(app.farm), reading) };
}

// The farmer's choices for the file on screen (what the sheet holds, which sheet, the heading row,
// each column's meaning, the date order) are kept in the page's session store, which a reload of
// the page keeps, the reload after its process was ended included: the same file chosen again
// comes back as it was set, not as guessed.
const KEPT_MAPPING = 'kv-import-mapping';
const fileKey = (fileName, bytes) => `${fileName}\u0000${bytes.length}`;

function keepMapping(st) {
  if (!st || !st.key || !st.sheet) return;
  const { headingRow, columns, order, defaultSpecies } = st.options;
  const kept = { key: st.key, kind: st.kind || 'animals', sheetIndex: st.sheetIndex, headingRow, columns, order,
    defaultSpecies };
  try {
    sessionStorage.setItem(KEPT_MAPPING, JSON.stringify(kept));
  } catch {
    // No session store, or a full one: the choices are then only on screen.
  }
}

function keptMapping(key) {
  try {
    const kept = JSON.parse(sessionStorage.getItem(KEPT_MAPPING) || 'null');
    return kept && kept.key === key && Array.isArray(kept.columns) ? kept : null;
  } catch {
    return null;
  }
}

function restoreMapping(app, kept) {
  const st = app.importState;
  if (!KINDS[kept.kind] || !st.sheets[kept.sheetIndex]) return;
  const sheet = st.sheets[kept.sheetIndex];
  const proposal = KINDS[kept.kind].propose(sheet, registerOf(app.farm), readOptions(app.farm, kept.order));
  const headingRow = Number.isInteger(kept.headingRow) && sheet.rows[kept.headingRow] ? kept.headingRow
    : proposal.options.headingRow;
  const options = { ...proposal.options, ...freshChoices(), headingRow, columns: kept.columns.map(String),
    order: kept.order === 'mdy' ? 'mdy' : 'dmy', defaultSpecies: kept.defaultSpecies || '' };
  Object.assign(st, { kind: kept.kind, sheetIndex: kept.sheetIndex, sheet, options,
    headings: (sheet.rows[headingRow] || []).map((c) => String(c)) });
  st.plan = kindOf(st).plan(sheet, registerOf(app.farm), options);
}

// From the file's bytes to the preview on screen; resolves once it is drawn.
export async function importSpreadsheet(app, bytes, fileName) {
  const reading = readOptions(app.farm, app.farm.doc.settings.dateOrder);
  const key = fileKey(fileName, bytes);
  const result = await proposeFromFile(app, bytes, fileName, reading);
  app.importState = result.ok
    ? { fileName, sheets: result.sheets, sheetIndex: 0, sheet: result.sheet, headings: result.headings,
      options: { ...result.options, ...freshChoices() }, plan: result.plan }
    : { fileName, error: result.error };
  // A sheet whose headings name a medicine and the date given is a medicine book.
  const book = result.ok && proposeTreatments(result.sheet, registerOf(app.farm), reading);
  if (book && ['date', 'animalTag', 'medicine'].every((f) => book.options.columns.includes(f))) {
    Object.assign(app.importState, { kind: 'treatments', headings: book.headings, plan: book.plan,
      options: { ...app.importState.options, ...book.options } });
  }
  if (result.ok) {
    app.importState.key = key;
    const kept = keptMapping(key);
    if (kept) restoreMapping(app, kept);
    keepMapping(app.importState);
  }
  app.show('import');
}

const emptyDeclined = () => ({ species: new Set(), group: new Set(), location: new Set() });

function replan(app) {
  const st = app.importState;
  st.plan = kindOf(st).plan(st.sheet, registerOf(app.farm), st.options);
  keepMapping(st);
  app.render();
}

function chooseSheet(app, index, kind = app.importState.kind) {
  const st = app.importState;
  const proposal = KINDS[kind].propose(st.sheets[index], registerOf(app.farm), readOptions(app.farm, st.options.order));
  Object.assign(st, { kind, sheetIndex: index, sheet: proposal.sheet, headings: proposal.headings, plan: proposal.plan,
    options: { ...proposal.options, ...freshChoices() } });
  keepMapping(st);
  app.render();
}

function setHeadingRow(app, row) {
  const st = app.importState;
  st.options.headingRow = row;
  st.headings = (st.sheet.rows[row] || []).map((c) => String(c));
  replan(app);
}

const fieldOptions = (kind) => [['', 'Skip this column'], ...kind.fields.map((f) => [f.key, f.label])];

function columnsPanel(app) {
  const st = app.importState;
  const width = Math.max(st.headings.length, ...st.sheet.rows.slice(0, 50).map((r) => r.length));
  const samples = st.sheet.rows.slice(st.options.headingRow + 1).filter((r) => r.some((c) => c !== ''))
    .slice(0, SAMPLE_ROWS);
  const columns = Array.from({ length: width }, (_, i) => i);
  const chooser = (i) => {
    const el = select(fieldOptions(kindOf(st)), st.options.columns[i] || '',
      { 'aria-label': `Column ${i + 1}: ${st.headings[i] || 'no heading'}` });
    el.addEventListener('change', () => {
      const columnsNow = [...st.options.columns];
      // One column per field: choosing it here takes it from the column that had it.
      if (el.value) columnsNow.forEach((f, j) => { if (f === el.value) columnsNow[j] = ''; });
      columnsNow[i] = el.value;
      st.options.columns = columnsNow;
      replan(app);
    });
    return el;
  };
  return h('section.panel.import-columns',
    h('h2', 'What each column holds'),
    h('p.muted', 'Guessed from the headings and the first rows: change any that are wrong, or skip a column.'),
    h('div.import-scroll', h('table.plain',
      h('thead', h('tr', columns.map((i) => h('th',
        h('div.import-heading', st.headings[i] || `Column ${i + 1}`), chooser(i))))),
      h('tbody', samples.map((r) => h('tr', columns.map((i) => h('td', String(r[i] ?? '')))))))));
}

function sourcePanel(app) {
  const st = app.importState;
  const sheetChoice = st.sheets.length > 1
    ? h('label', 'Sheet ', (() => {
      const el = select(st.sheets.map((s, i) => [String(i), s.name]), String(st.sheetIndex));
      el.addEventListener('change', () => chooseSheet(app, Number(el.value)));
      return el;
    })()) : null;
  const rowText = (r) => r.filter((c) => c !== '').slice(0, 4).join(', ').slice(0, 60);
  const rowChoice = select(st.sheet.rows.slice(0, 20).map((r, i) => [String(i), `Row ${i + 1}: ${rowText(r)}`]),
    String(st.options.headingRow));
  rowChoice.addEventListener('change', () => setHeadingRow(app, Number(rowChoice.value)));
  const kind = select(Object.entries(KINDS).map(([key, k]) => [key, k.label]), st.kind || 'animals');
  kind.addEventListener('change', () => chooseSheet(app, st.sheetIndex, kind.value));
  const order = select([['dmy', 'Day first (14/03/2019)'], ['mdy', 'Month first (03/14/2019)']], st.options.order);
  order.addEventListener('change', () => { st.options.order = order.value; replan(app); });
  return h('section.panel.import-source',
    h('div.row', h('label', 'The sheet holds ', kind), sheetChoice, h('label', 'Headings are on ', rowChoice),
      h('label', 'Dates are written ', order),
      ...(st.kind === 'treatments' ? []
        : [defaultSpeciesChoice(app), defaultOriginChoice(app), recordsBeganChoice(app)])));
}

// Rows that give no origin are born here or bought in as the farmer says, never by default.
function defaultOriginChoice(app) {
  const st = app.importState;
  const choices = [['', 'not chosen'], ['born', 'Born here'], ['bought', 'Bought in']];
  const el = select(choices, st.options.defaultOrigin || '', { name: 'defaultOrigin' });
  el.addEventListener('change', () => { st.options.defaultOrigin = el.value; replan(app); });
  return h('label', 'Origin where the sheet gives none ', el);
}

// Bought animals with no date on the farm: on the holding before records began, from this day.
function recordsBeganChoice(app) {
  const st = app.importState;
  const day = new DateField({ name: 'recordsBegan', value: st.options.recordsBegan || '', today: app.farm.today,
    label: 'Records began on' });
  // Read when the box is left, not at each key: a new plan draws the screen again.
  day.input.addEventListener('change', () => {
    const iso = day.iso;
    if (iso === (st.options.recordsBegan || '') || (iso && iso > app.farm.today)) return;
    st.options.recordsBegan = iso;
    replan(app);
  });
  return h('label.records-began', 'Bought in with no date on the farm: on the holding before records began on ',
    day.el);
}

// The species of rows that give none; it also decides whether an official tag is read as a
// cattle or a sheep number.
function defaultSpeciesChoice(app) {
  const st = app.importState;
  const el = select([['', 'none'], ...app.farm.speciesList()], st.options.defaultSpecies || '');
  el.addEventListener('change', () => { st.options.defaultSpecies = el.value; replan(app); });
  return h('label', 'Species where the sheet gives none ', el);
}

function createPanel(app) {
  const st = app.importState;
  const kinds = [['species', 'New species'], ['group', 'New groups'], ['location', 'New places']];
  const medicines = (st.plan.create.medicine || [])
    .map((m) => `${m.name} (meat ${m.meatDays ?? '?'} days, milk ${m.milkDays ?? '?'} days)`);
  if (medicines.length) {
    return h('section.panel', h('h2', 'New medicines'), h('p', medicines.join(', ')),
      h('p.muted', 'They are added to the farm\'s medicines with these withdrawal days.'));
  }
  const items = kinds.flatMap(([kind, title]) => (st.plan.create[kind] && st.plan.create[kind].length
    ? [h('div.import-create', h('strong', `${title}: `),
      st.plan.create[kind].map((item) => createChoice(app, kind, item)))]
    : []));
  return items.length ? h('section.panel', h('h2', 'To be created'),
    h('p.muted', 'Untick any you do not want: rows that name it are then left out.'), items) : null;
}

// A species, group or place the import would create, ticked unless the farmer declined it.
function createChoice(app, kind, item) {
  const st = app.importState;
  const key = item.name.toLowerCase();
  const box = h('input', { type: 'checkbox', checked: !st.options.declined[kind].has(key) });
  box.addEventListener('change', () => {
    if (box.checked) st.options.declined[kind].delete(key); else st.options.declined[kind].add(key);
    replan(app);
  });
  const rows = `${item.rows.length} ${item.rows.length === 1 ? 'row' : 'rows'}`;
  return h('label.check', box, ` ${item.name} `, h('span.muted', `(${rows})`));
}

// A row with problems shows its cells to fix there and then, or leaves it out.
function problemRow(app, r) {
  const st = app.importState;
  const fields = [...new Set(st.options.columns.filter(Boolean))];
  const inputs = fields.map((field) => {
    const label = kindOf(st).fields.find((f) => f.key === field).label;
    const input = h('input', {
      value: String(r.values[field] ?? ''), 'aria-label': `Row ${r.line}: ${label}`, size: 12,
    });
    input.addEventListener('change', () => {
      st.options.fixes.set(r.index, { ...(st.options.fixes.get(r.index) || {}), [field]: input.value });
      replan(app);
    });
    return h('label.import-fix', h('small', label), input);
  });
  return h('li.import-problem',
    h('div', h('strong', `Row ${r.line}: `), r.problems.join(' ')),
    h('div.import-fixes', inputs));
}

function leaveOutBox(app, r) {
  const st = app.importState;
  const box = h('input', { type: 'checkbox', checked: !r.leftOut, 'aria-label': `Import row ${r.line}` });
  box.addEventListener('change', () => {
    if (box.checked) st.options.leftOut.delete(r.index); else st.options.leftOut.add(r.index);
    replan(app);
  });
  return box;
}

function previewPanel(app) {
  const { plan } = app.importState;
  const kind = kindOf(app.importState);
  const ready = plan.rows.filter((r) => r.problems.length === 0);
  const warned = plan.rows.filter((r) => r.warnings.length);
  const parent = (link) => (!link ? '' : link.row ? `row ${link.row.line}` : link.text || 'in the register');
  return [
    plan.withProblems.length ? h('section.panel.import-problems',
      h('h2', `${plan.withProblems.length} ${plan.withProblems.length === 1 ? 'row has' : 'rows have'} problems ` +
        'and will be left out'),
      h('p.muted', 'Fix a row here and it comes in with the others.'),
      h('ul', plan.withProblems.slice(0, SHOWN_ROWS).map((r) => problemRow(app, r))),
      plan.withProblems.length > SHOWN_ROWS ? h('p', `…and ${plan.withProblems.length - SHOWN_ROWS} more. ` +
        'Correct them in the sheet and import it again, or leave them out.') : null) : null,
    warned.length ? h('section.panel',
      h('h2', 'To check'),
      h('ul', warned.slice(0, SHOWN_ROWS).map((r) => h('li', h('strong', `Row ${r.line}: `), r.warnings.join(' ')))),
      warned.length > SHOWN_ROWS ? h('p', `…and ${warned.length - SHOWN_ROWS} more rows to check.`) : null) : null,
    h('section.panel.import-ready',
      h('h2', `${counted(plan.toAdd.length, kind)} to add`),
      ready.length ? h('table.plain',
        h('thead', h('tr', ['', 'Row', ...kind.heads].map((t) => h('th', t)))),
        h('tbody', ready.slice(0, SHOWN_ROWS).map((r) => h(`tr${r.leftOut ? '.departed' : ''}`,
          h('td', leaveOutBox(app, r)), h('td', String(r.line)), kind.cells(r, parent).map((c) => h('td', c))))))
        : h('p.empty', 'No row is ready to come in yet.'),
      ready.length > SHOWN_ROWS ? h('p.muted', `…and ${ready.length - SHOWN_ROWS} more.`) : null),
  ];
}

async function applyImport(app) {
  const st = app.importState;
  if (!st.plan.toAdd.length) return;
  if (app.bridge.available) {
    // The snapshot copies what is on disk, so the latest changes go there first.
    await app.saver.flushNow();
    const failure = await takeSnapshot(app.bridge, SNAPSHOT_REASON);
    if (failure !== null) {
      window.alert(`The safety snapshot could not be taken, so nothing was imported: ${failure}`);
      return;
    }
  }
  const before = structuredClone(app.farm.doc);
  const kind = kindOf(st);
  const change = kind.change(st.plan, registerOf(app.farm), app.farm.nowIso());
  const skipped = st.plan.rows.length - st.plan.toAdd.length;
  const result = app.farm.addImported(change);
  if (!result.ok) { window.alert(`Nothing was imported: ${result.errors.join(' ')}`); return; }
  app.importState = { fileName: st.fileName, kind: st.kind,
    summary: { added: st.plan.toAdd.length, skipped, problems: st.plan.withProblems.length } };
  app.importState.undo = { before, version: app.farm.version };
}

// The farm as it was goes back in one change while nothing else has changed since; after that
// the "before import" snapshot is the way back.
function undoImport(app) {
  const st = app.importState;
  if (!st.undo || st.undo.version !== app.farm.version) return;
  const { before } = st.undo;
  st.undo = null;
  st.undone = true;
  app.farm.replaceDocument(before);
}

function summaryView(app, el) {
  const st = app.importState;
  const s = st.summary;
  const canUndo = !!st.undo && st.undo.version === app.farm.version;
  el.append(
    h('div.toolbar', h('h1', 'Import from a spreadsheet')),
    h('section.panel.import-summary',
      h('h2', st.undone ? 'The import was undone' : `Imported from ${st.fileName}`),
      st.undone ? h('p', 'The farm is as it was before the import.') : h('p',
        `${counted(s.added, kindOf(st))} added, ${s.skipped} ${s.skipped === 1 ? 'row' : 'rows'} skipped, ` +
        `${s.problems} with problems.`),
      h('div.buttons',
        canUndo ? h('button#import-undo', { type: 'button', onclick: () => undoImport(app) }, 'Undo this import')
          : null,
        h('button.primary', { type: 'button', onclick: () => app.show('register') }, 'Go to the register'),
        h('button', { type: 'button', onclick: () => chooseImportFile(app) }, 'Import another file…')),
      !st.undone && !canUndo
        ? h('p.muted', `The farm has changed since; the snapshot "${SNAPSHOT_REASON}" keeps it as it was.`) : null));
}

// A weigh head's or stick reader's file is a weighing, matched by tag: it goes in there.
function weighingPointer(app) {
  return h('p', 'A weigh head\'s or stick reader\'s file of tags and weights? Open it in ',
    h('button', { type: 'button', onclick: () => openGroupWeighing(app) }, 'Weigh a group…'),
    ', which gives each line to the animal whose tag it holds.');
}

export function importView(app, el) {
  const st = app.importState;
  if (st && st.summary) {
    summaryView(app, el);
    return {};
  }
  el.append(h('div.toolbar', h('h1', 'Import from a spreadsheet'),
    h('div.actions', h('button', { type: 'button', onclick: () => chooseImportFile(app) },
      st ? 'Choose another file…' : 'Choose a file…'))));
  if (!st) {
    el.append(h('section.panel', h('p', 'Bring in the animals you already keep in a spreadsheet: a CSV file, an ' +
      'Excel workbook (.xlsx) or an OpenDocument one (.ods). Nothing changes until you have seen what will be ' +
      'added.'), weighingPointer(app)));
    return {};
  }
  if (st.error) {
    el.append(h('p.notice.warn', { role: 'alert' }, st.error));
    return {};
  }
  if (st.reading) {
    el.append(h('p#import-reading.notice', { role: 'status' }, `Reading "${st.fileName}"…`));
    return {};
  }
  const plan = st.plan;
  el.append(h('div.import-body',
    h('p', h('strong', st.fileName), ` — ${plan.rows.length} rows`),
    sourcePanel(app), columnsPanel(app), createPanel(app), previewPanel(app),
    h('div.buttons.import-go',
      h('button#import-apply.primary',
        { type: 'button', disabled: !plan.toAdd.length, onclick: () => applyImport(app) },
        `Import ${counted(plan.toAdd.length, kindOf(st))}`),
      h('button', { type: 'button', onclick: () => { app.importState = null; app.show('register'); } }, 'Cancel'))));
  return {};
}
