// Records happen to animals. Some change the animal as well: a movement changes where it is, a
// sale or a death takes it off the active lists (never out of the register), a birth adds its
// offspring. A record is never removed from the document: deleting marks it, so that the medicine
// book keeps every treatment that was given.
import { clearDates } from './withdrawal.js';
import { notClearOnLeavingWords, releaseWords } from './withdrawal_words.js';
import { MILK_RELEASE } from './milk_release.js';
import { labelPeriod } from './withdrawal_periods.js';
import { MINUTES_PER_DAY, milkingMinutes, milkingName, timeText } from './milkings.js';
import { newId } from './ids.js';
import { formatMoney } from './money.js';
import { canonicalTag } from './tags.js';
import { easeLabel } from './births.js';
import { formatDate } from './dates.js';

// The one table of record types, which the rules and the screens key on: each type's label, what
// it adds to its one-line summary (below), and whether it is notes-only (nothing but its date
// and notes) or made from its treatment's row (`fromTreatment`: never offered as a record to add,
// never edited). Every other type has its fields in the record form (ui/record_type_fields.js).
export const RECORD_TYPES = [
  { type: 'treatment', label: 'Treatment', summary: medicineBits },
  { type: 'vaccination', label: 'Vaccination', summary: medicineBits },
  { type: 'weight', label: 'Weight', summary: weightBits },
  { type: 'breeding', label: 'Breeding', summary: breedingBits },
  { type: 'birth', label: 'Birth', summary: birthBits },
  { type: 'movement', label: 'Movement', summary: movementBits },
  { type: 'sale', label: 'Sale', summary: saleBits },
  { type: 'death', label: 'Death', summary: deathBits },
  { type: 'note', label: 'Note', notesOnly: true },
  { type: MILK_RELEASE, label: 'Milk clear', summary: releaseBits, fromTreatment: true },
];

// The types a farmer adds from a menu.
export const ADDED_RECORD_TYPES = RECORD_TYPES.filter((t) => !t.fromTreatment);

const TYPES_BY_NAME = new Map(RECORD_TYPES.map((t) => [t.type, t]));

// The row of the table for a record's type, or null for a type it does not know.
export function recordType(type) {
  return TYPES_BY_NAME.get(type) || null;
}

export const RECORD_LABELS = Object.fromEntries(RECORD_TYPES.map((t) => [t.type, t.label]));

export const ROUTES = ['Oral', 'Intramuscular', 'Subcutaneous', 'Intravenous', 'Pour-on', 'Topical',
  'Intramammary', 'Intranasal', 'In water', 'In feed', 'Other'];

// The withdrawal comes from the medicine's label for the animal's species when the treatment is
// recorded and stays with the record: a later change to the medicines list does not rewrite what
// was given. A species the label does not name gets no periods: the vet states them (the cascade).
export function treatmentFromMedicine(medicine, species) {
  const period = (product) => labelPeriod(medicine, species, product);
  return {
    medicineId: medicine.id,
    medicine: medicine.name,
    doseUnit: medicine.doseUnit || '',
    route: medicine.route || '',
    periods: { meat: period('meat'), milk: medicine.notForMilk ? null : period('milk'), eggs: period('eggs') },
    notForMilk: !!medicine.notForMilk,
  };
}

// The clear times a treatment is recorded with, at the farm's milkings (minutes of the day).
export function withClearDates(record, minutes = milkingMinutes({})) {
  if (record.type !== 'treatment' && record.type !== 'vaccination') return record;
  const clear = clearDates(record, minutes);
  const milk = record.notForMilk ? null : clear.milkMilking;
  const timed = !!record.periods;
  return {
    ...record,
    meatClearDate: clear.meat,
    // Dry-cow therapy's milk clears only once her calving is recorded: no date to keep yet.
    milkClearDate: record.notForMilk || !milk && timed ? null : clear.milk,
    ...(timed ? {
      eggsClearDate: clear.eggs,
      milkClearMilking: milk ? milkingName(milk.index, minutes.length) : null,
      milkClearTime: milk ? timeText(milk.stamp % MINUTES_PER_DAY) : null,
    } : {}),
  };
}

// Records are of things done, so none lies after today: a treatment dated ahead would count as
// given, start a withdrawal and enter the medicine book. Doses still to come are the course's
// due items.
export function futureDateProblems(fields, today) {
  const problems = [];
  if (fields.date && fields.date > today) {
    problems.push(`The date ${formatDate(fields.date)} is after today: ` +
      'record what has been done, on the day it was done.');
  }
  if (fields.lastDoseDate && fields.lastDoseDate > today) {
    problems.push(`The last dose given cannot be after today (${formatDate(fields.lastDoseDate)}): ` +
      'give the date of the last dose given so far; ' +
      'the doses still to come show under "Falls due" when the medicine has a course.');
  }
  return problems;
}

// The animals that already have this medicine recorded on this day (not entered in error): the
// same treatment entered twice doubles the medicine book and may be a dose given twice.
export function alreadyGiven(fields, recordsOf, animalIds) {
  if (fields.type !== 'treatment' && fields.type !== 'vaccination') return [];
  const medicineName = (name) => (name || '').trim().toLowerCase();
  const sameMedicine = (r) => (fields.medicineId
    ? r.medicineId === fields.medicineId
    : medicineName(r.medicine) === medicineName(fields.medicine));
  // Doses of a course given at two milkings of one day are two doses, not one entered twice.
  const sameTime = (r) => !(r.doseTime && fields.doseTime && r.doseTime !== fields.doseTime);
  const same = (r) => !r.deleted && (r.type === 'treatment' || r.type === 'vaccination') && r.date === fields.date &&
    sameMedicine(r) && sameTime(r);
  return animalIds.filter((id) => (recordsOf(id) || []).some(same));
}

// Where a move starts for one animal: the place chosen in the form, or, when none was chosen
// (a mob moved from wherever each one is), the place the animal was in on the day: its latest
// move up to that day, or its place now when no move says otherwise.
export function movementOrigin(fields, animal, records = []) {
  if (fields.direction === 'on') return null;
  if (fields.fromLocationId) return fields.fromLocationId;
  const before = records.filter((r) => r.type === 'movement' && !r.deleted && r.date <= fields.date)
    .sort((x, y) => x.date.localeCompare(y.date) || (x.createdAt || '').localeCompare(y.createdAt || ''));
  const last = before[before.length - 1];
  if (last) return last.direction === 'off' ? null : last.toLocationId || null;
  if (!animal || animal.onFarm === false) return null;
  return !animal.locationSince || animal.locationSince <= fields.date ? animal.locationId || null : null;
}

// One record per animal, sharing an event id when they were recorded together. `perAnimal(id, i)`
// gives the fields that differ from one animal to the next (a move's origin, a share of a price).
export function makeRecords(fields, animalIds, nowIso, minutes, perAnimal = () => ({})) {
  const eventId = animalIds.length > 1 ? newId('e') : undefined;
  return animalIds.map((animalId, i) => withClearDates({
    ...fields,
    ...perAnimal(animalId, i),
    id: newId('r'),
    animalId,
    ...(eventId ? { eventId } : {}),
    photoIds: [...(fields.photoIds || [])],
    deleted: false,
    createdAt: nowIso,
    updatedAt: nowIso,
  }, minutes));
}

// Where a movement puts its animal, or null. It follows the record only when the record is not
// older than the place the animal already shows, so back-dated entries do not move an animal back
// in time. Whether the animal is on the register follows from its whole life (rules/life.js).
export function animalChanges(animal, record) {
  if (record.type !== 'movement') return null;
  if (animal.locationSince && record.date < animal.locationSince) return null;
  if (record.direction === 'off') return { onFarm: false, locationId: null, locationSince: record.date };
  return { onFarm: true, locationId: record.toLocationId || null, locationSince: record.date };
}

// The animals a birth adds: the dam's species and place, born on the day. Breed and group are
// the farmer's choice for the young (a Texel-sired lamb is no Welsh Mule, and lambs dosed at ewe
// rates because they joined the ewes' group is a real fault), so neither is taken from the dam.
function youngStatus(y, record) {
  return y.stillborn
    ? { status: 'dead', statusDate: record.date, statusReason: 'Stillborn' }
    : { status: 'active', statusDate: null, statusReason: '' };
}

export function offspringOf(dam, record, young, nowIso) {
  return young.map((y) => ({
    id: y.id || newId('a'),
    officialTag: canonicalTag('officialTag', y.officialTag || '', dam.species),
    managementTag: y.managementTag || '',
    electronicTag: canonicalTag('electronicTag', y.electronicTag || '', dam.species),
    name: y.name || '',
    species: dam.species,
    breed: y.breed || '',
    sex: y.sex || 'unknown',
    castrated: false,
    birthDate: record.date,
    damId: dam.id,
    sireId: record.sireId || null,
    sireText: record.sireId ? '' : (record.sireText || ''),
    origin: 'born',
    groupId: y.groupId || null,
    locationId: dam.locationId || null,
    onFarm: true,
    ...youngStatus(y, record),
    notes: '',
    photoIds: [],
    createdAt: nowIso,
    updatedAt: nowIso,
  }));
}

// What each type of record adds to its one-line summary, in the order it is read.
function medicineBits(record, bits) {
  bits.push(record.medicine || 'Medicine');
  if (record.dose) bits.push(`${record.dose}${record.doseUnit ? ' ' + record.doseUnit : ''}`);
  if (record.route) bits.push(record.route);
  if (record.reason) bits.push(`for ${record.reason}`);
  if (record.vet) bits.push(`prescribed by ${record.vet}`);
}

function weightBits(record, bits) {
  if (record.weightKg !== undefined && record.weightKg !== '') bits.push(`${record.weightKg} kg`);
}

function breedingBits(record, bits, names) {
  bits.push(record.method === 'ai' ? 'AI' : 'Natural service');
  if (names.sire || record.sireText) bits.push(`sire ${names.sire || record.sireText}`);
  if (record.expectedDate) bits.push(`due ${record.expectedDate}`);
}

function birthBits(record, bits, names) {
  if (record.bornAlive !== undefined && !(record.offspringIds || []).length) {
    litterCountBits(record, bits);
  } else {
    bits.push(`${(record.offspringIds || []).length} born`);
  }
  const stillborn = Array.isArray(record.litter) ? record.litter.filter((y) => y.stillborn).length : 0;
  if (stillborn) bits.push(`${stillborn} stillborn`);
  if (record.ease) bits.push(easeLabel(record.ease).toLowerCase());
  if (names.sire || record.sireText) bits.push(`sire ${names.sire || record.sireText}`);
}

// A litter counted on the dam: "14 born alive · 1 born dead · 2 fostered on".
function litterCountBits(record, bits) {
  bits.push(`${Number(record.bornAlive) || 0} born alive`);
  if (Number(record.bornDead)) bits.push(`${record.bornDead} born dead`);
  if (Number(record.fosteredOn)) bits.push(`${record.fosteredOn} fostered on`);
  if (Number(record.fosteredOff)) bits.push(`${record.fosteredOff} fostered off`);
}

function movementBits(record, bits, names) {
  if (record.direction === 'off') {
    bits.push(`Off the farm${record.holding ? ' to ' + record.holding : ''}`);
    leavingBits(record, bits);
  } else if (record.direction === 'on') {
    const from = record.holding ? ' from ' + record.holding : '';
    bits.push(`Onto the farm${from}${names.to ? ', to ' + names.to : ''}`);
  } else {
    bits.push(`${names.from || '?'} → ${names.to || '?'}`);
  }
}

function saleBits(record, bits, names) {
  if (record.buyer) bits.push(`to ${record.buyer}`);
  if (record.holding) bits.push(`holding ${record.holding}`);
  if (record.price) bits.push(`price ${formatMoney(record.price, record.currency || names.currency)}`);
  leavingBits(record, bits);
}

// A sale or move off for slaughter says so, and one recorded in withdrawal what was not clear.
function leavingBits(record, bits) {
  if (record.forSlaughter) bits.push('for slaughter');
  const kept = notClearOnLeavingWords(record, formatDate);
  if (kept) bits.push(kept);
}

// "for Pour-on of 1 Jan 2027 · milk clear from the morning milking of 8 Jan 2027, as Ann Vet directed".
function releaseBits(record, bits, names) {
  if (names.treatment) bits.push(`for ${names.treatment}`);
  bits.push(releaseWords(record, formatDate));
}

function deathBits(record, bits) {
  bits.push(record.kind === 'culled' ? 'Culled' : 'Died');
  if (record.forMeat) bits.push('for meat');
  if (record.cause) bits.push(record.cause);
  if (record.collector) bits.push(`collected by ${record.collector}`);
  if (record.collectionRef) bits.push(`reference ${record.collectionRef}`);
}

export function recordSummary(record, names = {}) {
  const bits = [];
  const kind = recordType(record.type);
  if (kind && kind.summary) kind.summary(record, bits, names);
  if (record.documentRef) bits.push(`document ${record.documentRef}`);
  if (record.haulier) bits.push(`carried by ${record.haulier}${record.vehicle ? ` (${record.vehicle})` : ''}`);
  if (record.headCount) bits.push(`${record.headCount} head in all`);
  if (record.notes) bits.push(record.notes);
  return bits.join(' · ');
}
