// How due items read, on the screen, on paper and in a spreadsheet alike.
import { DUE_KINDS } from '../rules/due.js';
import { formatDate } from '../rules/dates.js';
import { milkClearWhen } from '../rules/withdrawal_words.js';
import { animalLabel } from '../rules/tags.js';
import { speciesKey } from '../rules/id_deadlines.js';

const BIRTH_WORDS = { cattle: 'Calving', sheep: 'Lambing', goats: 'Kidding', pigs: 'Farrowing', horses: 'Foaling' };

const after = (item) => (item.subject ? ` (after ${item.subject})` : '');

function doseWhat(item) {
  const dose = item.items ? item.items[0] : item;
  return `${item.subject}: dose ${dose.dose} of ${dose.of}`;
}

function batchExpiryWhat(item) {
  const b = item.items ? item.items[0] : item;
  const state = b.expired ? 'is out of date' : `expires ${formatDate(b.date)}`;
  return `${b.subject} batch ${b.batch} (${b.remaining} ${b.unit} left) ${state}`;
}

// How each kind of due item reads; a kind not here reads as its name in DUE_KINDS.
const WHAT = {
  'meat-clear': (item) => `Meat clear from ${formatDate(item.date)}${after(item)}`,
  'milk-clear': (item) => `Milk clear from ${milkClearWhen(item, formatDate)}${after(item)}`,
  dose: doseWhat,
  'birth-due': (item) => `${BIRTH_WORDS[speciesKey(item.subject)] || 'Birth'} due`,
  booster: (item) => `${item.subject}: booster`,
  tag: (item) => `Official tag for ${item.subject ? item.subject.toLowerCase() : 'young'} born here`,
  register: (item) => `Register the birth with ${item.subject}`,
  weigh: () => 'Weigh again (not weighed for the set time)',
  'batch-expiry': batchExpiryWhat,
};

export function dueWhat(item) {
  return Object.hasOwn(WHAT, item.kind) ? WHAT[item.kind](item) : DUE_KINDS[item.kind] || item.kind;
}

export function dueWhen(item, today) {
  if (item.when === 'today' || item.date === today) return 'Today';
  if (item.when === 'overdue') return `Overdue since ${formatDate(item.date)}`;
  return formatDate(item.date);
}

export function dueColumns(farm) {
  const of = (i) => farm.animal(i.animalId) || {};
  return [
    { title: 'Due', nowrap: true, date: true, value: (i) => i.date, print: true },
    { title: 'State', value: (i) => ({ overdue: 'overdue', today: 'today', coming: 'coming' }[i.when]), print: true },
    { title: 'Kind', value: (i) => DUE_KINDS[i.kind] || i.kind },
    { title: 'What', value: (i) => dueWhat(i), print: true },
    { title: 'Animal', value: (i) => (i.animalId ? animalLabel(of(i)) : ''), print: true },
    { title: 'Official tag', text: true, value: (i) => of(i).officialTag || '' },
    { title: 'Electronic tag', text: true, value: (i) => of(i).electronicTag || '' },
    { title: 'Management tag', text: true, value: (i) => of(i).managementTag || '' },
    { title: 'Species', value: (i) => of(i).species || '', print: true },
  ];
}
