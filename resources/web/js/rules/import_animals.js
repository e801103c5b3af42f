// The animals a farmer's sheet proposes, checked before anything changes: each row read through
// the chosen columns, its dates and tags read as the forms read them, its tags checked against
// the register and the rest of the sheet, its dam found by tag (anywhere in the sheet), and every
// problem kept with its row so that the row can be fixed or left out.
import { TAG_FIELDS, TAG_LABELS, animalLabel, canonicalTag, normaliseTag, tagWarning } from './tags.js';
import { oneTagProblem } from './tag_list.js';
import { COMMON_SPECIES } from './schema.js';
import { readSpreadsheet } from './import_read.js';
import { findHeadingRow, guessColumns, rowValues } from './import_columns.js';
import { readCellDate, guessDateOrder } from './import_dates.js';
import { newId } from './ids.js';
import { makeRecords } from './records.js';
import { withoutKeys } from './objects.js';

const SPECIES_WORDS = new Map([
  ['cattle', 'Cattle'], ['cow', 'Cattle'], ['cows', 'Cattle'], ['bovine', 'Cattle'], ['beef', 'Cattle'],
  ['dairy', 'Cattle'],
  ['sheep', 'Sheep'], ['ovine', 'Sheep'], ['goat', 'Goats'], ['goats', 'Goats'], ['caprine', 'Goats'],
  ['pig', 'Pigs'], ['pigs', 'Pigs'], ['swine', 'Pigs'], ['porcine', 'Pigs'],
  ['horse', 'Horses'], ['horses', 'Horses'], ['pony', 'Horses'], ['equine', 'Horses'],
  ['poultry', 'Poultry'], ['hen', 'Poultry'], ['hens', 'Poultry'], ['chicken', 'Poultry'],
]);

const FEMALE = /^(f|female|cow|heifer|ewe|gimmer|hogg|sow|gilt|doe|nanny|mare|filly|hen|she)$/i;
const MALE = /^(m|male|bull|ram|tup|boar|buck|billy|stallion|colt|cockerel|cock)$/i;
const CASTRATED = /^(steer|bullock|wether|gelding|barrow|male \(castrated\)|castrated male|m \(c\)|mc)$/i;
const UNKNOWN_SEX = /^(u|unknown|\?|-)$/i;
const BOUGHT = /^(bought|bought in|purchased|purchase|p|b|buy|brought in|in)$/i;
const BORN = /^(born|born here|home ?bred|homebred|bred|own|h|home)$/i;
const STATUSES = {
  active: 'active', alive: 'active', 'on farm': 'active', sold: 'sold', dead: 'dead', died: 'dead', culled: 'culled',
};
const OFF_FARM = 'off the farm';

const text = (v) => (v === undefined || v === null ? '' : String(v).trim());

// Tags a spreadsheet stored as numbers come back without their spaces, which the forms restore.
const tagText = (v) => (typeof v === 'number' ? String(Math.round(v)) : text(v));

function readSex(value) {
  const v = text(value);
  if (!v || UNKNOWN_SEX.test(v)) return { sex: 'unknown', castrated: false };
  if (CASTRATED.test(v)) return { sex: 'male', castrated: true };
  if (FEMALE.test(v)) return { sex: 'female', castrated: false };
  if (MALE.test(v)) return { sex: 'male', castrated: false };
  return null;
}

// The register's tags by their normalised form, built once for the whole sheet.
function tagIndex(animals) {
  const index = new Map();
  for (const a of animals) {
    if (a.enteredInError === true) continue;
    for (const field of TAG_FIELDS) {
      const key = normaliseTag(a[field]);
      if (key && !index.has(key)) index.set(key, []);
      if (key) index.get(key).push({ animal: a, field });
    }
  }
  return index;
}

// National identities (official, electronic) are unique for ever and between both kinds; a
// management tag only among animals on the farm.
const national = (field) => field === 'officialTag' || field === 'electronicTag';
const clash = (field, status, other) => (national(field) ? national(other.field)
  : other.field === 'managementTag' && status === 'active' && (other.animal.status || 'active') === 'active');

function byName(list) {
  const m = new Map();
  for (const x of list) if (!x.archived && x.name) m.set(x.name.trim().toLowerCase(), x);
  return m;
}

function knownSpecies(register) {
  const m = new Map();
  for (const s of [...COMMON_SPECIES, ...(register.species || []), ...register.animals.map((a) => a.species)]) {
    if (s && !m.has(s.toLowerCase())) m.set(s.toLowerCase(), s);
  }
  return m;
}

// Each step reads its cells into the animal in turn, adding what is wrong to the row's problems.
function readSpecies(animal, values, ctx, line, problems) {
  const speciesText = text(values.species) || ctx.defaultSpecies;
  const species = speciesText
    && (ctx.species.get(speciesText.toLowerCase()) || SPECIES_WORDS.get(speciesText.toLowerCase()));
  animal.species = species || speciesText;
  if (speciesText && !species) ctx.note('species', speciesText, line, problems);
}

function readTags(animal, values, problems, warnings) {
  for (const field of TAG_FIELDS) {
    const typed = tagText(values[field]);
    // A cell of several tags is as wrong here as in a tag box: one animal would carry them all.
    const several = oneTagProblem(field, typed);
    if (several) problems.push(several);
    animal[field] = canonicalTag(field, typed, animal.species);
    const warning = tagWarning(field, typed, animal.species);
    const label = TAG_LABELS[field];
    if (warning) warnings.push(`${label[0].toUpperCase()}${label.slice(1)} "${typed}": ${warning}`);
  }
  const named = animal.officialTag || animal.managementTag || animal.electronicTag || animal.name;
  if (!named) problems.push('This row has no tag and no name.');
}

function readRowSex(animal, values, problems) {
  const sex = readSex(values.sex);
  if (sex) {
    Object.assign(animal, sex);
    return;
  }
  Object.assign(animal, { sex: 'unknown', castrated: false });
  problems.push(`"${text(values.sex)}" is not a sex: write female, male or castrated male (F, M, steer, wether…).`);
}

function readRowDates(animal, values, ctx, problems) {
  for (const field of ['birthDate', 'originDate', 'statusDate']) {
    const read = readCellDate(values[field], ctx);
    animal[field] = read.ok ? read.iso : '';
    if (!read.ok) problems.push(read.error);
    else if (read.iso && read.iso > ctx.today) problems.push(`${formatField(field)} ${read.iso} is after today.`);
  }
  if (animal.birthDate && animal.originDate && animal.originDate < animal.birthDate) {
    problems.push('The date on the farm is before the birth date.');
  }
}

// "Born here" comes only from the sheet or from the farmer's choice for the rows that give no
// origin, and a bought animal's arrival is a date, or "before records began" with the day they
// began: never the day of the import.
function readOrigin(animal, values, ctx, problems) {
  const origin = text(values.origin);
  if (!origin && (animal.originDate || animal.originFrom)) animal.origin = 'bought';
  else if (!origin && ctx.defaultOrigin) animal.origin = ctx.defaultOrigin;
  else if (!origin) problems.push(ORIGIN_NOT_GIVEN);
  else if (BOUGHT.test(origin)) animal.origin = 'bought';
  else if (BORN.test(origin)) animal.origin = 'born';
  else problems.push(`"${origin}" is not an origin: write born (here) or bought (in).`);
  if (animal.origin !== 'bought' || animal.originDate) return;
  if (ctx.recordsBegan) Object.assign(animal, { originDate: ctx.recordsBegan, originBeforeRecords: true });
  else problems.push(ARRIVAL_NOT_GIVEN);
}

export const ORIGIN_NOT_GIVEN = 'The row does not say whether the animal was born here or bought in: ' +
  'add an origin column, or choose above for the rows that give none.';
export const ARRIVAL_NOT_GIVEN = 'A bought-in animal needs the date it came on the farm, or choose above that ' +
  'it was on the holding before records began, with the day they began.';

function readStatus(animal, values, problems) {
  const status = text(values.status).toLowerCase();
  animal.status = status ? STATUSES[status] : 'active';
  if (!animal.status) {
    animal.status = 'active';
    problems.push(`"${text(values.status)}" is not a status: write active, sold, dead or culled.`);
  }
  if (animal.status !== 'active' && !animal.statusDate) {
    problems.push(`An animal that is ${animal.status} needs the date (a status date column).`);
  }
}

function readRow(values, ctx, line) {
  const problems = [];
  const warnings = [];
  const animal = {
    name: text(values.name), breed: text(values.breed), notes: text(values.notes), originFrom: text(values.originFrom),
  };
  readSpecies(animal, values, ctx, line, problems);
  readTags(animal, values, problems, warnings);
  readRowSex(animal, values, problems);
  readRowDates(animal, values, ctx, problems);
  readOrigin(animal, values, ctx, problems);
  readStatus(animal, values, problems);
  animal.statusReason = text(values.statusReason);
  animal.groupName = ctx.listItem('group', text(values.group), line, problems);
  const place = text(values.location);
  animal.onFarm = place.toLowerCase() !== OFF_FARM;
  animal.locationName = animal.onFarm ? ctx.listItem('location', place, line, problems) : '';
  return { animal, problems, warnings, dam: tagText(values.dam), sire: tagText(values.sire) };
}

const DATE_FIELD_NAMES = {
  birthDate: 'The birth date', originDate: 'The date on the farm', statusDate: 'The status date',
};
const formatField = (field) => DATE_FIELD_NAMES[field];

function checkTags(rows, registerIndex) {
  const seen = new Map();
  for (const r of rows) {
    const status = r.animal.status;
    for (const field of TAG_FIELDS) {
      const key = normaliseTag(r.animal[field]);
      if (!key) continue;
      const other = (registerIndex.get(key) || []).find((o) => clash(field, status, o));
      if (other) {
        const gone = (other.animal.status || 'active') === 'active' ? '' : `, ${other.animal.status}`;
        const holder = `the ${TAG_LABELS[other.field]} of ${animalLabel(other.animal)}${gone}`;
        r.problems.push(`The ${TAG_LABELS[field]} "${r.animal[field]}" is already ${holder}.`);
        continue;
      }
      const earlier = (seen.get(key) || []).find((o) => clash(field, status, { field: o.field, animal: o.row.animal }));
      if (earlier) r.problems.push(`The ${TAG_LABELS[field]} "${r.animal[field]}" is also on row ${earlier.row.line}.`);
      else seen.set(key, [...(seen.get(key) || []), { field, row: r }]);
    }
  }
  return seen;
}

// "Bess (UK 123450 200004)", as our own lists write a parent, names it by the tag in brackets.
function parentKey(written, registerIndex, fileIndex) {
  const whole = normaliseTag(written);
  const bracketed = /\(([^()]+)\)\s*$/.exec(written);
  const known = (key) => registerIndex.has(key) || fileIndex.has(key);
  return !known(whole) && bracketed && known(normaliseTag(bracketed[1])) ? normaliseTag(bracketed[1]) : whole;
}

// A parent named by tag: an animal of the register, or one of the sheet's rows that is itself
// coming in (above or below); otherwise it is kept as written.
function linkParent(r, which, written, registerIndex, fileIndex, willAdd) {
  if (!written) return;
  const key = parentKey(written, registerIndex, fileIndex);
  const inRegister = key && (registerIndex.get(key) || [])[0];
  if (inRegister) { r[which] = { animalId: inRegister.animal.id }; return; }
  const inFile = key && (fileIndex.get(key) || []).map((o) => o.row).find((o) => o !== r);
  if (inFile && willAdd(inFile)) { r[which] = { row: inFile }; return; }
  r[which] = { text: written };
  const noun = which === 'dam' ? 'dam' : 'sire';
  if (which === 'dam' || inFile) {
    r.warnings.push(inFile
      ? `The ${noun} "${written}" (row ${inFile.line}) is left out, so the ${noun} is kept as written.`
      : `No animal has the tag "${written}": the dam is kept as written.`);
  }
}

function makeContext(register, options) {
  const wanted = { species: new Map(), group: new Map(), location: new Map() };
  const lists = { group: byName(register.groups || []), location: byName(register.locations || []) };
  const declined = options.declined || {};
  const refuse = (kind, name, problems) => {
    problems.push(`The ${kind} "${name}" is not created, so this row cannot come in as it is.`);
  };
  return {
    order: options.order || 'dmy', today: options.today, dateBase: options.dateBase || 0,
    defaultSpecies: options.defaultSpecies || '',
    defaultOrigin: options.defaultOrigin || '', recordsBegan: options.recordsBegan || '',
    species: knownSpecies(register),
    wanted,
    note(kind, name, line, problems) {
      const key = name.toLowerCase();
      if (!wanted[kind].has(key)) wanted[kind].set(key, { name, rows: [] });
      wanted[kind].get(key).rows.push(line);
      if (declined[kind] && declined[kind].has(key)) refuse(kind, name, problems);
    },
    listItem(kind, name, line, problems) {
      if (!name) return '';
      const known = lists[kind].get(name.toLowerCase());
      if (known) return known.name;
      this.note(kind, name, line, problems);
      return name;
    },
  };
}

// sheet: { rows, dateBase }; options: { headingRow, columns, order, today, defaultSpecies (for
// rows that name none: it also decides how their official tags are read), defaultOrigin ('born'
// or 'bought', for rows that give no origin), recordsBegan (the day records began, the arrival of
// bought rows that give no date on the farm), fixes: Map(row index ->
// { field: text }), leftOut: Set(row index), declined: { species|group|location: Set(lower-case name) } }.
export function planAnimals(sheet, register, options) {
  const ctx = makeContext(register, { ...options, dateBase: sheet.dateBase });
  const leftOut = options.leftOut || new Set();
  const fixes = options.fixes || new Map();
  const rows = [];
  for (let index = options.headingRow + 1; index < sheet.rows.length; index++) {
    const row = sheet.rows[index];
    if (!row.some((c) => c !== '')) continue;
    const values = rowValues(row, options.columns, fixes.get(index));
    rows.push({ index, line: index + 1, values, ...readRow(values, ctx, index + 1) });
  }
  const registerIndex = tagIndex(register.animals);
  const fileIndex = checkTags(rows, registerIndex);
  const willAdd = (r) => r.problems.length === 0 && !leftOut.has(r.index);
  for (const r of rows) {
    linkParent(r, 'dam', r.dam, registerIndex, fileIndex, willAdd);
    linkParent(r, 'sire', r.sire, registerIndex, fileIndex, willAdd);
    r.leftOut = leftOut.has(r.index);
    r.adds = willAdd(r);
  }
  const created = (kind) => [...ctx.wanted[kind].values()];
  return {
    rows,
    toAdd: rows.filter((r) => r.adds),
    withProblems: rows.filter((r) => r.problems.length),
    create: { species: created('species'), group: created('group'), location: created('location') },
  };
}

// An animal that has left comes in with the sale or death record its status follows from.
function departure(animal, animalId, nowIso) {
  if (animal.status === 'active') return [];
  const reason = animal.statusReason;
  const fields = animal.status === 'sold'
    ? { type: 'sale', buyer: reason.replace(/^sold( to)?\s*/i, ''), price: '' }
    : { type: 'death', kind: animal.status === 'culled' ? 'culled' : 'died', forMeat: false, cause: reason };
  return makeRecords({ ...fields, date: animal.statusDate, notes: '' }, [animalId], nowIso);
}

// A row's own fields the new animal does not keep as they were read: group and place become ids,
// and an animal sold or dead arrives active, with its departure as a record of its own.
const ROW_ONLY_KEYS = ['groupName', 'locationName', 'statusReason', 'status', 'statusDate'];

// What the plan adds, with ids made now: the animals, and the groups and places they name that
// the farm does not have yet. The animals of one sheet point to each other by these ids.
export function importChange(plan, register, nowIso) {
  const rows = plan.toAdd;
  const ids = new Map(rows.map((r) => [r, newId('a')]));
  const made = { group: new Map(), location: new Map() };
  const existing = { group: byName(register.groups || []), location: byName(register.locations || []) };
  const itemId = (kind, name) => {
    if (!name) return null;
    const key = name.toLowerCase();
    if (existing[kind].has(key)) return existing[kind].get(key).id;
    if (!made[kind].has(key)) {
      const id = newId(kind === 'group' ? 'g' : 'l');
      made[kind].set(key, { id, name, notes: '', archived: false, createdAt: nowIso });
    }
    return made[kind].get(key).id;
  };
  const parent = (link) => {
    if (!link) return { id: null, text: '' };
    if (link.row) return { id: ids.get(link.row), text: '' };
    return link.animalId ? { id: link.animalId, text: '' } : { id: null, text: link.text };
  };
  const animals = rows.map((r) => {
    const { groupName, locationName } = r.animal;
    const a = withoutKeys(r.animal, ROW_ONLY_KEYS);
    const dam = parent(r.dam);
    const sire = parent(r.sire);
    return {
      ...a, status: 'active', id: ids.get(r), damId: dam.id, damText: dam.text, sireId: sire.id, sireText: sire.text,
      groupId: itemId('group', groupName), locationId: itemId('location', locationName),
      statusDate: null, statusReason: '', photoIds: [], createdAt: nowIso, updatedAt: nowIso,
    };
  });
  const records = rows.flatMap((r, i) => departure(r.animal, animals[i].id, nowIso));
  return {
    animals, records, groups: [...made.group.values()], locations: [...made.location.values()],
    species: plan.create.species.map((s) => s.name),
  };
}

// The whole first step, from the file's bytes: its sheets, the one chosen, where its headings
// are, the columns guessed and the animals it proposes. Never throws.
export async function proposeAnimals(bytes, fileName, register, { sheetIndex = 0, ...choices } = {}) {
  const read = await readSpreadsheet(bytes, fileName);
  if (!read.ok) return read;
  const sheet = read.sheets[Math.min(sheetIndex, read.sheets.length - 1)];
  return { ok: true, sheets: read.sheets, ...proposeFromSheet(sheet, register, choices) };
}

// `defaultOrigin` and `recordsBegan`: the farmer's answers for rows that give no origin and for
// bought rows that give no date on the farm (see readOrigin).
export function proposeFromSheet(sheet, register, { today, order, defaultOrigin = '', recordsBegan = '' }) {
  const headingRow = findHeadingRow(sheet.rows);
  const headings = (sheet.rows[headingRow] || []).map(text);
  const sample = sheet.rows.slice(headingRow + 1, headingRow + 51);
  const columns = guessColumns(headings, sample);
  const dateColumns = columns.map((f, i) => (Object.hasOwn(DATE_FIELD_NAMES, f) ? i : -1)).filter((i) => i >= 0);
  const dates = sheet.rows.slice(headingRow + 1).flatMap((r) => dateColumns.map((i) => r[i]));
  const dateOrder = guessDateOrder(dates, order || 'dmy');
  // A farm that keeps one species has its animals' species even when the sheet never says it.
  const kept = register.keptSpecies || [];
  const options = { headingRow, columns, order: dateOrder, today, defaultSpecies: kept.length === 1 ? kept[0] : '',
    defaultOrigin, recordsBegan };
  return { sheet, headings, options, plan: planAnimals(sheet, register, options) };
}
