// The columns of every list, one source for the screen, the CSV exports and the printed
// documents, so that what is shown, what is printed for an inspector and what goes to a
// spreadsheet say the same thing. A column is { title, value(row) } with:
//   print: true     on paper as well as in the CSV file;
//   printOnly: true on paper only (never in the CSV file);
//   screen: { at, title?, value?, cls?, sortValue? }  on the screen's table, at place `at`, with
//                   the title, text and class the screen gives it where they differ; a class
//                   `drop-1` to `drop-4` says when a narrow window leaves the column out
//                   (css/app.css: first drop-1, last drop-4; the animal's card shows them all);
//                   classes are joined by dots ("drop-3.wd-cause");
//   screenOnly: true on the screen only;
//   key             names a column the screen sorts by;
//   text: true      an identity (a tag, a batch number) that a spreadsheet keeps as text.
import { RECORD_LABELS, recordSummary } from '../rules/records.js';
import { batchLabel, batchRecordSummary } from '../rules/batches.js';
import { NO_IDENTITY, animalIdentity, animalLabel } from '../rules/tags.js';
import { NOT_FOR_MILK, treatmentPeriods } from '../rules/withdrawal.js';
import { anyMilkSold, milkIsSold } from '../rules/milk_sold.js';
import { laysEggs } from '../rules/treatment_entry.js';
import { milkClearWhen, recordMilkClear, statusMilkClear } from '../rules/withdrawal_words.js';
import { milkingName, timeText } from '../rules/milkings.js';
import { labelSummary, periodText } from '../rules/withdrawal_periods.js';
import { ageText, formatDate, formatDateSpan, isIsoDate } from '../rules/dates.js';
import { weightSummaryOf } from './farm_due.js';
import { gainText, kgText } from './weight_lines.js';
import { bookEntries, entryAnimals, entryQuantity, entrySpecies } from '../rules/medicine_book.js';
import { livePurchases } from '../rules/cabinet.js';
import { STATUS_LABELS } from '../rules/life.js';

// Spreadsheets get "YYYY-MM-DD" (it sorts and reads back as a date); paper gets the dates as the
// screens write them, with the year.
export function forPrint(columns) {
  const shownDate = (c) => (row) => {
    const v = c.value(row);
    return isIsoDate(v) ? formatDate(v) : v;
  };
  return columns.map((c) => (c.date ? { ...c, value: shownDate(c) } : c));
}

// The columns of a CSV file.
export function csvColumns(columns) {
  return columns.filter((c) => !c.printOnly && !c.screenOnly);
}

// The columns of the screen's table, in its order, each giving the text of its cell.
export function screenColumns(columns) {
  return columns.filter((c) => c.screen)
    .map((c) => ({ key: c.key, title: c.title, value: (row) => String(c.value(row) ?? ''), ...c.screen }))
    .sort((x, y) => x.at - y.at);
}

const yesNo = (v) => (v ? 'yes' : 'no');
// The milking a status's milk clears at, for the files: "morning 06:00".
function statusMilkingText(w, farm) {
  const m = w && !w.milkBarred && w.milkClearMilking;
  if (!m) return '';
  const minutes = farm.milkingMinutes();
  return [milkingName(m.index, minutes.length), timeText(minutes[m.index])].filter(Boolean).join(' ');
}

const statusMilk = (w) => (w && w.milkBarred ? NOT_FOR_MILK : (w && w.milkClear) || '');
const sexText = (a) => ({ female: 'Female', male: 'Male' }[a.sex] || 'Unknown') + (a.castrated ? ' (castrated)' : '');
const sexShort = (a) => ({ female: 'F', male: a.castrated ? 'M (c)' : 'M' }[a.sex] || '?');
// A batch's record names its batch where an animal's names the animal: the batch's mark stands
// in its official tag.
const animalOf = (farm, r) => {
  if (!r.batchId) return farm.animal(r.animalId) || {};
  const batch = farm.batch(r.batchId) || {};
  return { officialTag: batch.mark, name: batch.name, species: batch.species };
};
const animalCell = (farm, r) => {
  if (!r.batchId) return animalLabel(animalOf(farm, r));
  const batch = farm.batch(r.batchId) || {};
  return `${r.count} ${batch.species || 'animals'}, batch ${batchLabel(batch)}`;
};
// The Records screen names a batch by itself: the details give the count.
const whoseCell = (farm, r) => (r.batchId ? `Batch ${batchLabel(farm.batch(r.batchId) || {})}` : animalCell(farm, r));
const detailsOf = (farm, r) => (r.batchId ? batchRecordSummary(r, { names: recordNames(farm, r) })
  : recordSummary(r, recordNames(farm, r)));

// Where the animal is: a place on the farm only while it is on the farm; an animal that was sold
// or died is nowhere here.
export function placeText(farm, a) {
  if (a.status !== 'active') return '';
  return a.onFarm === false ? 'Off the farm' : farm.locationName(a.locationId);
}

// On paper a course may wrap at its dash, never inside a date, and a tag never inside itself.
const unbroken = (text) => (text || '').replace(/ /g, '\u00a0');
const unbrokenDates = (span) => span.split(' – ').map(unbroken).join(' – ');
// A date on paper never breaks across lines; the words around it may.
const unbrokenDate = (iso) => unbroken(formatDate(iso));

export function parentText(farm, id, text) {
  const parent = id ? farm.animal(id) : null;
  return parent ? animalLabel(parent) : (text || '');
}

// Whether any animal of the farm has an electronic tag: the lists then give it a column.
export function anyElectronicTag(farm) {
  return farm.doc.animals.some((a) => a.electronicTag && !a.enteredInError);
}

function registerIdentity(farm) {
  const eid = anyElectronicTag(farm);
  return [
    { key: 'officialTag', title: 'Official tag', nowrap: true, text: true, value: (a) => a.officialTag, print: true,
      screen: { at: 0 } },
    { key: 'managementTag', title: 'Management tag', nowrap: true, text: true, value: (a) => a.managementTag,
      print: true, screen: { at: 1, title: 'Mgmt' } },
    { key: 'electronicTag', title: 'Electronic tag', nowrap: true, text: true, value: (a) => a.electronicTag,
      print: eid, screen: eid ? { at: 0.5, title: 'EID' } : undefined },
    { key: 'name', title: 'Name', value: (a) => a.name, print: true, screen: { at: 2 } },
    { key: 'species', title: 'Species', value: (a) => a.species, print: true, screen: { at: 3, cls: 'drop-2' } },
    { key: 'breed', title: 'Breed', value: (a) => a.breed, print: true, screen: { at: 4, cls: 'drop-2' } },
    { key: 'sex', title: 'Sex', value: sexText, print: true, screen: { at: 5, value: sexShort, cls: 'drop-4' } },
  ];
}

function registerOrigin(farm) {
  const bought = (a) => a.origin === 'bought';
  return [
    { key: 'birthDate', title: 'Birth date', nowrap: true, date: true, value: (a) => a.birthDate, print: true,
      screen: { at: 6, title: 'Age', value: (a) => ageText(a.birthDate, farm.today),
        sortValue: (a) => a.birthDate || '9999', cls: 'drop-4' } },
    { title: 'Dam', value: (a) => parentText(farm, a.damId, a.damText), print: true },
    { title: 'Sire', value: (a) => parentText(farm, a.sireId, a.sireText) },
    { title: 'Origin', value: (a) => (bought(a) ? 'Bought in' : 'Born here'), print: true },
    { title: 'Arrived', nowrap: true, date: true, value: (a) => (bought(a) ? a.originDate : ''), print: true },
    { title: 'Bought from', value: (a) => (bought(a) ? a.originFrom : '') },
  ];
}

function registerNow(farm) {
  const weights = (a) => weightSummaryOf(farm, a.id);
  return [
    { key: 'group', title: 'Group', value: (a) => farm.groupName(a.groupId), screen: { at: 9, cls: 'drop-2' } },
    { key: 'location', title: 'Location', value: (a) => placeText(farm, a), screen: { at: 10, cls: 'drop-3' } },
    { title: 'Status', value: (a) => STATUS_LABELS[a.status] || a.status, print: true },
    { title: 'Status date', nowrap: true, date: true, value: (a) => a.statusDate || '', print: true },
    { title: 'Status reason', value: (a) => a.statusReason || '' },
    { title: 'Meat clear', nowrap: true, date: true, value: (a) => (farm.withdrawalOf(a.id) || {}).meatClear || '' },
    { title: 'Milk clear', nowrap: true, date: true, value: (a) => statusMilk(farm.withdrawalOf(a.id)) },
    { key: 'weight', title: 'Last weight (kg)', value: (a) => weights(a).last ?? '',
      screen: { at: 7, title: 'Kg', cls: 'drop-1', value: (a) => kgText(weights(a).last) } },
    { title: 'Weighed on', nowrap: true, date: true, value: (a) => weights(a).lastDate || '' },
    { key: 'gain', title: 'Gain (kg/day)', value: (a) => gainText(weights(a).gain),
      screen: { at: 8, title: 'Gain/d', cls: 'drop-1' } },
    { title: 'Notes', value: (a) => a.notes },
  ];
}

export function registerColumns(farm) {
  return [...registerIdentity(farm), ...registerOrigin(farm), ...registerNow(farm)];
}

function animalColumns(farm) {
  const of = (r) => animalOf(farm, r);
  return [
    { title: 'Official tag', nowrap: true, text: true, value: (r) => of(r).officialTag, print: true },
    { title: 'Electronic tag', nowrap: true, text: true, value: (r) => of(r).electronicTag,
      print: anyElectronicTag(farm) },
    { title: 'Management tag', nowrap: true, text: true, value: (r) => of(r).managementTag, print: true },
    { title: 'Name', value: (r) => of(r).name },
    { title: 'Species', value: (r) => of(r).species },
  ];
}

// A treatment's period as recorded: "84 hours"; one from before periods, its whole days.
const periodOf = (r, product) => periodText(treatmentPeriods(r)[product]);

// An animal on paper: its official tag (else its electronic tag) and its management tag, else
// its name; never a blank or a "?".
const printedAnimal = (a) => [a.officialTag || a.electronicTag, a.managementTag].filter(Boolean).map(unbroken)
  .join(' / ') || a.name || NO_IDENTITY;

function bookGiven(farm) {
  const of = (r) => animalOf(farm, r);
  return [
    { title: 'Date', nowrap: true, date: true, value: (r) => r.date },
    { title: 'Last dose', nowrap: true, date: true,
      value: (r) => (r.lastDoseDate && r.lastDoseDate !== r.date ? r.lastDoseDate : '') },
    { title: 'Date (to last dose)', printOnly: true,
      value: (r) => unbrokenDates(formatDateSpan(r.date, r.lastDoseDate)),
      screen: { at: 0, title: 'Date', value: (r) => formatDateSpan(r.date, r.lastDoseDate) } },
    ...animalColumns(farm).map((c) => ({ ...c, print: false,
      ...(c.title === 'Species' ? { value: (r) => of(r).species || (r.herd && r.herd.species) || '' } : {}) })),
    // A batch's treatment names no animal: the file says the batch and its head count instead.
    { title: 'Animal or batch', value: (r) => r.animalsText || animalIdentity(of(r)) || NO_IDENTITY },
    { title: 'Animal', printOnly: true, value: (r) => printedAnimal(of(r)),
      screen: { at: 1, value: (r) => animalCell(farm, r) } },
    { title: 'Head', value: (r) => (r.batchId ? Number(r.count) || 0 : 1) },
    { title: 'Species', printOnly: true, value: (r) => of(r).species || (r.herd && r.herd.species) || '' },
    { title: 'Kind', value: (r) => RECORD_LABELS[r.type] },
    { title: 'Medicine', value: (r) => r.medicine, print: true, screen: { at: 2, cls: 'drop-4' } },
    { title: 'Batch', nowrap: true, text: true, value: (r) => r.batch, print: true,
      screen: { at: 3, cls: 'drop-2' } },
  ];
}

// Each dose given is a treatment of its own; one recorded before that, as a course in one record,
// counted its doses: "1 tube × 3 doses".
const dosesIn = (r) => (Number(r.doseCount) > 1 ? Number(r.doseCount) : 1);
const doseLine = (r) => [r.dose, r.doseUnit].filter(Boolean).join(' ') +
  (dosesIn(r) > 1 ? ` × ${dosesIn(r)} doses` : '');

function bookDose() {
  return [
    { title: 'Dose', value: (r) => r.dose },
    { title: 'Unit', value: (r) => r.doseUnit },
    { title: 'Doses given', value: (r) => dosesIn(r) },
    { title: 'Quantity', printOnly: true, lines: true, value: (r) => entryQuantity(r, 1).join('\n'),
      screen: { at: 4, title: 'Dose', value: doseLine, cls: 'drop-3' } },
    { title: 'Route', value: (r) => r.route, print: true, screen: { at: 5, cls: 'drop-2' } },
    { title: 'Reason', value: (r) => r.reason, print: true },
    { title: 'Given by', value: (r) => r.givenBy, print: true, screen: { at: 6, cls: 'drop-2' } },
    { title: 'Vet', value: (r) => r.vet || '', print: true },
  ];
}

// Milk not for people shows the vet's direction once one is recorded.
function bookWithdrawal(farm) {
  const release = (r) => (r.notForMilk ? farm.milkReleaseOf(r) : null);
  const milkClear = (r, shown) => milkClearWhen(recordMilkClear(r, release(r)), shown);
  return [
    { title: 'Meat withdrawal', value: (r) => periodOf(r, 'meat') },
    { title: 'Milk withdrawal', value: (r) => (r.notForMilk ? NOT_FOR_MILK : periodOf(r, 'milk')) },
    { title: 'Cascade', value: (r) => yesNo(r.cascade) },
    { title: 'Withdrawal meat / milk', printOnly: true,
      value: (r) => `${periodOf(r, 'meat')} / ${r.notForMilk ? NOT_FOR_MILK : periodOf(r, 'milk')}` +
        (r.cascade ? ' (cascade)' : '') },
    { title: 'Meat clear from', nowrap: true, date: true, value: (r) => r.meatClearDate, print: true,
      screen: { at: 7, value: (r) => formatDate(r.meatClearDate) } },
    { title: 'Milk clear from', nowrap: true, date: true, value: (r) => (r.notForMilk
      ? (release(r) || {}).clearDate || NOT_FOR_MILK : r.milkClearDate),
    screen: { at: 8, value: (r) => milkClear(r, formatDate) } },
    // On paper the milking is named: "the morning milking of 8 Jan 2027".
    { title: 'Milk clear from', printOnly: true, value: (r) => milkClear(r, unbrokenDate) },
    { title: 'Milk clear at milking', value: (r) => {
      const own = release(r);
      const milking = own ? [own.clearMilking, own.clearTime] : [r.milkClearMilking, r.milkClearTime];
      return milking.filter(Boolean).join(' ');
    } },
    { title: 'Notes', value: (r) => r.notes },
  ];
}

// On paper related fields share a column, so that the book keeps every column whole across an A4
// page; the CSV keeps every field in a column of its own.
export function medicineBookColumns(farm) {
  return [...bookGiven(farm), ...bookDose(), ...bookWithdrawal(farm)];
}

// The book as printed: one entry per treatment given together (see rules/medicine_book.js).
// A batch's treatments (rules/batches.js batchBookEntries) are entries of their own, with the count.
export function medicineBookPrint(farm, records, batchEntries = []) {
  const of = (id) => farm.animal(id) || {};
  const labelOf = (id) => printedAnimal(of(id));
  const groupOf = (id) => farm.groupName(of(id).groupId);
  const head = (e) => (e.herd ? Number(e.count) || 0 : e.records.length);
  const forEntries = {
    Animal: { title: 'Animals', value: (e) => e.animalsText || entryAnimals(e, labelOf, groupOf) },
    Species: { value: (e) => (e.herd ? e.herd.species || '' : entrySpecies(e, (id) => of(id).species)) },
    Quantity: { value: (e) => entryQuantity(e, head(e)).join('\n') },
  };
  const columns = medicineBookColumns(farm)
    .map((c) => (c.printOnly && forEntries[c.title] ? { ...c, ...forEntries[c.title] } : c));
  return { columns, rows: [...bookEntries(records), ...batchEntries].sort(byDateDesc) };
}

// What the medicine cabinet received over the book's period: every purchase that is not deleted,
// bought from `from` to `to`, with the text filter's words in its medicine, batch or supplier.
export function bookPurchases(doc, { from = '', to = '', matches = () => true } = {}) {
  return livePurchases(doc)
    .filter((p) => (!from || p.date >= from) && (!to || p.date <= to) && matches(p))
    .sort(byDateDesc);
}

export function purchaseColumns() {
  const c = (title, value, extra = {}) => ({ title, value, print: true, ...extra });
  return [
    c('Date', (p) => p.date, { nowrap: true, date: true }), c('Medicine', (p) => p.medicine),
    c('Batch', (p) => p.batch, { text: true }),
    c('Quantity', (p) => [p.quantity, p.unit].filter((x) => x !== '' && x !== null && x !== undefined).join(' ')),
    c('Supplier', (p) => p.supplier), c('Expiry', (p) => p.expiry, { nowrap: true, date: true }),
  ];
}

// "Pour-on of 1 Jan 2027": the treatment a record follows from.
function treatmentName(t) {
  return t ? `${t.medicine || 'a medicine'} of ${formatDate(t.date)}` : '';
}

export function recordNames(farm, r) {
  return {
    sire: r.sireId ? animalLabel(farm.animal(r.sireId) || {}) : '',
    treatment: r.treatmentId ? treatmentName(farm.recordsById.get(r.treatmentId)) : '',
    from: farm.locationName(r.fromLocationId),
    to: farm.locationName(r.toLocationId),
    currency: farm.doc.settings.currency,
  };
}

// The screen's details say the notes too; the files keep them in a column of their own.
export function recordColumns(farm) {
  return [
    { title: 'Date', nowrap: true, date: true, value: (r) => r.date, print: true,
      screen: { at: 0, value: (r) => formatDate(r.date) } },
    ...animalColumns(farm),
    { title: 'Animal', screenOnly: true, value: (r) => whoseCell(farm, r), screen: { at: 2 } },
    { title: 'Record', value: (r) => RECORD_LABELS[r.type] || r.type, print: true, screen: { at: 1 } },
    { title: 'Details', value: (r) => detailsOf(farm, { ...r, notes: '' }), print: true,
      screen: { at: 3, value: (r) => detailsOf(farm, r) } },
    { title: 'Notes', value: (r) => r.notes, print: true },
  ];
}

export function withdrawalColumns(farm) {
  const w = (a) => farm.withdrawalOf(a.id) || {};
  const meatShown = (a) => (w(a).meatClear ? formatDate(w(a).meatClear) : 'clear');
  // An animal whose milk is not sold (a hen, a bullock's none) has no milk cell; one that lays
  // no eggs no eggs cell.
  const sold = (a) => milkIsSold(farm.doc.settings, a.species) && a.sex !== 'male';
  const milkShown = (a) => (w(a).inMilk
    ? milkClearWhen(statusMilkClear(w(a), farm.milkingMinutes().length), formatDate) : sold(a) ? 'clear' : '');
  const columns = [
    { title: 'Animal', screenOnly: true, value: (a) => animalLabel(a), screen: { at: 0, cls: 'wd-who' } },
    { title: 'Official tag', nowrap: true, text: true, value: (a) => a.officialTag, print: true },
    { title: 'Electronic tag', nowrap: true, text: true, value: (a) => a.electronicTag, print: anyElectronicTag(farm) },
    { title: 'Management tag', nowrap: true, text: true, value: (a) => a.managementTag, print: true },
    { title: 'Name', value: (a) => a.name, print: true },
    { title: 'Species', value: (a) => a.species, print: true, screen: { at: 1, cls: 'drop-3.wd-species' } },
    { title: 'Meat clear from', nowrap: true, date: true, value: (a) => w(a).meatClear || '', print: true,
      screen: { at: 2, value: meatShown, cls: 'wd-when' } },
    { title: 'Meat: medicine', value: (a) => (w(a).meatCause || {}).medicine || '', print: true,
      screen: { at: 3, title: 'Because of', cls: 'drop-3.wd-cause' } },
    { title: 'Milk clear from', milk: true, nowrap: true, date: true, value: (a) => statusMilk(w(a)),
      screen: { at: 4, value: milkShown, cls: 'wd-milk' } },
    { title: 'Milk clear from', milk: true, printOnly: true, value: (a) => (w(a).inMilk
      ? milkClearWhen(statusMilkClear(w(a), farm.milkingMinutes().length), unbrokenDate) : '') },
    { title: 'Milk clear at milking', milk: true, value: (a) => statusMilkingText(w(a), farm) },
    { title: 'Milk: medicine', milk: true, value: (a) => (w(a).milkCause || {}).medicine || '', print: true,
      screen: { at: 5, title: 'Because of', cls: 'drop-3.wd-cause' } },
  ];
  // A farm that sells no milk has no milk to hold back; eggs show while some hen's are withheld.
  const eggs = [...farm.withdrawal.values()].some((x) => x.inEggs);
  if (eggs) {
    columns.splice(columns.length - 4, 0, { title: 'Eggs clear from', nowrap: true, date: true, print: true,
      value: (a) => w(a).eggsClear || '', screen: { at: 3.5, cls: 'wd-when', value: (a) => (w(a).eggsClear
        ? formatDate(w(a).eggsClear) : laysEggs(a.species) ? 'clear' : '') } });
  }
  return anyMilkSold(farm.doc.settings) ? columns : columns.filter((c) => !c.milk);
}

export function medicineColumns() {
  return [
    { title: 'Medicine', value: (m) => m.name, print: true },
    { title: 'Withdrawal', value: (m) => labelSummary(m), print: true },
    { title: 'Dose unit', value: (m) => m.doseUnit, print: true },
    { title: 'Route', value: (m) => m.route, print: true },
    { title: 'Notes', value: (m) => m.notes, print: true },
    { title: 'No longer used', value: (m) => yesNo(m.archived) },
  ];
}

// Treatments and vaccinations that are not deleted, newest first.
// Animals' and batches' treatments alike, a batch's as one line with its head count.
export function medicineBook(farm, { from = '', to = '' } = {}) {
  const batches = new Set((farm.doc.batches || []).filter((b) => !b.enteredInError).map((b) => b.id));
  return [...farm.doc.records, ...(farm.doc.batchRecords || []).filter((r) => batches.has(r.batchId))]
    .filter((r) => (r.type === 'treatment' || r.type === 'vaccination') && !r.deleted &&
      (!from || r.date >= from) && (!to || r.date <= to))
    .sort(byDateDesc);
}

// The book as a file or paper gives it: the animals' treatments of `rows`, and each batch's
// treatment once, as the entry of `batchEntries` that names the batch and its head.
export function bookFileEntries(rows, batchEntries) {
  return [...rows.filter((r) => !r.batchId), ...batchEntries].sort(byDateDesc);
}

export function byDateDesc(a, b) {
  return (b.date || '').localeCompare(a.date || '') || (b.createdAt || '').localeCompare(a.createdAt || '');
}

export function animalsInWithdrawal(farm) {
  return farm.doc.animals.filter((a) => farm.isInWithdrawalNow(a.id))
    .sort((a, b) => {
      const meatClear = (x) => farm.withdrawalOf(x.id).meatClear || '';
      return meatClear(b).localeCompare(meatClear(a));
    });
}
