// The columns of every list, shared by the CSV exports and the printed documents, so that what is
// printed for an inspector and what goes to a spreadsheet say the same thing.
import { RECORD_LABELS, recordSummary } from '../rules/records.js';
import { animalLabel } from '../rules/tags.js';
import { NOT_FOR_MILK } from '../rules/withdrawal.js';
import { formatDate, formatDateSpan, isIsoDate } from '../rules/dates.js';
import { weightSummaryOf } from './farm_due.js';
import { gainText } from './weight_lines.js';
import { bookEntries, entryAnimals } from '../rules/medicine_book.js';

// Spreadsheets get "YYYY-MM-DD" (it sorts and reads back as a date); paper gets the dates as the
// screens write them, with the year.
export function forPrint(columns) {
  return columns.map((c) => (c.date ? { ...c, value: (row) => { const v = c.value(row); return isIsoDate(v) ? formatDate(v) : v; } } : c));
}

const yesNo = (v) => (v ? 'yes' : 'no');
const statusMilk = (w) => (w && w.milkBarred ? NOT_FOR_MILK : (w && w.milkClear) || '');
const sexText = (a) => ({ female: 'Female', male: 'Male' }[a.sex] || 'Unknown') + (a.castrated ? ' (castrated)' : '');

// Where the animal is: a place on the farm only while it is on the farm; an animal that was sold
// or died is nowhere here.
export function placeText(farm, a) {
  if (a.status !== 'active') return '';
  return a.onFarm === false ? 'Off the farm' : farm.locationName(a.locationId);
}

// On paper a course may wrap at its dash, never inside a date, and a tag never inside itself.
const unbroken = (text) => (text || '').replace(/ /g, '\u00a0');
const unbrokenDates = (span) => span.split(' – ').map(unbroken).join(' – ');

export function parentText(farm, id, text) {
  const parent = id ? farm.animal(id) : null;
  return parent ? animalLabel(parent) : (text || '');
}

export function registerColumns(farm) {
  return [
    { title: 'Official tag', nowrap: true, value: (a) => a.officialTag, print: true },
    { title: 'Management tag', nowrap: true, value: (a) => a.managementTag, print: true },
    { title: 'Electronic tag', value: (a) => a.electronicTag },
    { title: 'Name', value: (a) => a.name, print: true },
    { title: 'Species', value: (a) => a.species, print: true },
    { title: 'Breed', value: (a) => a.breed, print: true },
    { title: 'Sex', value: sexText, print: true },
    { title: 'Birth date', nowrap: true, date: true, value: (a) => a.birthDate, print: true },
    { title: 'Dam', value: (a) => parentText(farm, a.damId, a.damText), print: true },
    { title: 'Sire', value: (a) => parentText(farm, a.sireId, a.sireText) },
    { title: 'Origin', value: (a) => (a.origin === 'bought' ? 'Bought in' : 'Born here'), print: true },
    { title: 'Arrived', nowrap: true, date: true, value: (a) => (a.origin === 'bought' ? a.originDate : '') , print: true },
    { title: 'Bought from', value: (a) => (a.origin === 'bought' ? a.originFrom : '') },
    { title: 'Group', value: (a) => farm.groupName(a.groupId) },
    { title: 'Location', value: (a) => placeText(farm, a) },
    { title: 'Status', value: (a) => a.status, print: true },
    { title: 'Status date', nowrap: true, date: true, value: (a) => a.statusDate || '', print: true },
    { title: 'Status reason', value: (a) => a.statusReason || '' },
    { title: 'Meat clear', nowrap: true, date: true, value: (a) => (farm.withdrawalOf(a.id) || {}).meatClear || '' },
    { title: 'Milk clear', nowrap: true, date: true, value: (a) => statusMilk(farm.withdrawalOf(a.id)) },
    { title: 'Last weight (kg)', value: (a) => weightSummaryOf(farm, a.id).last ?? '' },
    { title: 'Weighed on', nowrap: true, date: true, value: (a) => weightSummaryOf(farm, a.id).lastDate || '' },
    { title: 'Gain (kg/day)', value: (a) => gainText(weightSummaryOf(farm, a.id).gain) },
    { title: 'Notes', value: (a) => a.notes },
  ];
}

function animalColumns(farm) {
  const of = (r) => farm.animal(r.animalId) || {};
  return [
    { title: 'Official tag', nowrap: true, value: (r) => of(r).officialTag, print: true },
    { title: 'Management tag', nowrap: true, value: (r) => of(r).managementTag, print: true },
    { title: 'Name', value: (r) => of(r).name },
    { title: 'Species', value: (r) => of(r).species },
  ];
}

// On paper the book has to fit a portrait page, so related fields share a column there; the CSV
// keeps every field in a column of its own.
export function medicineBookColumns(farm) {
  const of = (r) => farm.animal(r.animalId) || {};
  const both = (a, b) => [a, b].filter((x) => x !== '' && x !== undefined && x !== null).join(' / ');
  return [
    { title: 'Date', nowrap: true, date: true, value: (r) => r.date },
    { title: 'Last dose', nowrap: true, date: true, value: (r) => (r.lastDoseDate && r.lastDoseDate !== r.date ? r.lastDoseDate : '') },
    { title: 'Date (to last dose)', printOnly: true, value: (r) => unbrokenDates(formatDateSpan(r.date, r.lastDoseDate)) },
    ...animalColumns(farm).map((c) => ({ ...c, print: false })),
    { title: 'Animal', printOnly: true, value: (r) => both(unbroken(of(r).officialTag), unbroken(of(r).managementTag)) || of(r).name },
    { title: 'Kind', value: (r) => RECORD_LABELS[r.type] },
    { title: 'Medicine', value: (r) => r.medicine, print: true },
    { title: 'Batch', value: (r) => r.batch, print: true },
    { title: 'Dose', value: (r) => r.dose },
    { title: 'Unit', value: (r) => r.doseUnit },
    { title: 'Dose', printOnly: true, nowrap: true, value: (r) => [r.dose, r.doseUnit].filter(Boolean).join(' ') },
    { title: 'Route', value: (r) => r.route, print: true },
    { title: 'Reason', value: (r) => r.reason, print: true },
    { title: 'Given by', value: (r) => r.givenBy, print: true },
    { title: 'Meat withdrawal (days)', value: (r) => Number(r.meatDays) || 0 },
    { title: 'Milk withdrawal (days)', value: (r) => (r.notForMilk ? NOT_FOR_MILK : Number(r.milkDays) || 0) },
    { title: 'Withdrawal days meat / milk', printOnly: true, value: (r) => `${Number(r.meatDays) || 0} / ${r.notForMilk ? NOT_FOR_MILK : Number(r.milkDays) || 0}` },
    { title: 'Meat clear', nowrap: true, date: true, value: (r) => r.meatClearDate, print: true },
    { title: 'Milk clear', nowrap: true, date: true, value: (r) => (r.notForMilk ? NOT_FOR_MILK : r.milkClearDate), print: true },
    { title: 'Notes', value: (r) => r.notes },
  ];
}

// The book as printed: one entry per treatment given together (see rules/medicine_book.js).
// A batch's treatments (rules/batches.js batchBookEntries) are entries of their own, with the count.
export function medicineBookPrint(farm, records, batchEntries = []) {
  const of = (id) => farm.animal(id) || {};
  const labelOf = (id) => [unbroken(of(id).officialTag), unbroken(of(id).managementTag)].filter(Boolean).join(' / ') || of(id).name || '?';
  const columns = medicineBookColumns(farm).map((c) => (c.printOnly && c.title === 'Animal'
    ? { ...c, title: 'Animals', value: (e) => e.animalsText || entryAnimals(e, labelOf, (id) => farm.groupName(of(id).groupId)) } : c));
  return { columns, rows: [...bookEntries(records), ...batchEntries].sort(byDateDesc) };
}

export function recordNames(farm, r) {
  return {
    sire: r.sireId ? animalLabel(farm.animal(r.sireId) || {}) : '',
    from: farm.locationName(r.fromLocationId),
    to: farm.locationName(r.toLocationId),
    currency: farm.doc.settings.currency,
  };
}

export function recordColumns(farm) {
  return [
    { title: 'Date', nowrap: true, date: true, value: (r) => r.date, print: true },
    ...animalColumns(farm),
    { title: 'Record', value: (r) => RECORD_LABELS[r.type] || r.type, print: true },
    { title: 'Details', value: (r) => recordSummary({ ...r, notes: '' }, recordNames(farm, r)), print: true },
    { title: 'Notes', value: (r) => r.notes, print: true },
  ];
}

export function withdrawalColumns(farm) {
  const w = (a) => farm.withdrawalOf(a.id) || {};
  return [
    { title: 'Official tag', nowrap: true, value: (a) => a.officialTag, print: true },
    { title: 'Management tag', nowrap: true, value: (a) => a.managementTag, print: true },
    { title: 'Name', value: (a) => a.name, print: true },
    { title: 'Species', value: (a) => a.species, print: true },
    { title: 'Meat clear on', nowrap: true, date: true, value: (a) => w(a).meatClear || '', print: true },
    { title: 'Meat: medicine', value: (a) => (w(a).meatCause || {}).medicine || '', print: true },
    { title: 'Milk clear on', nowrap: true, date: true, value: (a) => statusMilk(w(a)), print: true },
    { title: 'Milk: medicine', value: (a) => (w(a).milkCause || {}).medicine || '', print: true },
  ];
}

export function medicineColumns() {
  return [
    { title: 'Medicine', value: (m) => m.name, print: true },
    { title: 'Meat withdrawal (days)', value: (m) => Number(m.meatDays) || 0, print: true },
    { title: 'Milk withdrawal (days)', value: (m) => (m.notForMilk ? NOT_FOR_MILK : Number(m.milkDays) || 0), print: true },
    { title: 'Dose unit', value: (m) => m.doseUnit, print: true },
    { title: 'Route', value: (m) => m.route, print: true },
    { title: 'Notes', value: (m) => m.notes, print: true },
    { title: 'No longer used', value: (m) => yesNo(m.archived) },
  ];
}

// Treatments and vaccinations that are not deleted, newest first.
export function medicineBook(farm, { from = '', to = '' } = {}) {
  return farm.doc.records
    .filter((r) => (r.type === 'treatment' || r.type === 'vaccination') && !r.deleted &&
      (!from || r.date >= from) && (!to || r.date <= to))
    .sort(byDateDesc);
}

export function byDateDesc(a, b) {
  return (b.date || '').localeCompare(a.date || '') || (b.createdAt || '').localeCompare(a.createdAt || '');
}

export function animalsInWithdrawal(farm) {
  return farm.doc.animals.filter((a) => farm.isInWithdrawalNow(a.id))
    .sort((a, b) => (farm.withdrawalOf(b.id).meatClear || '').localeCompare(farm.withdrawalOf(a.id).meatClear || ''));
}
