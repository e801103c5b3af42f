// How due items read, on the screen, on paper and in a spreadsheet alike.
import { DUE_KINDS } from '../rules/due.js';
import { formatDate } from '../rules/dates.js';
import { animalLabel } from '../rules/tags.js';
import { speciesKey } from '../rules/id_deadlines.js';

const BIRTH_WORDS = { cattle: 'Calving', sheep: 'Lambing', goats: 'Kidding', pigs: 'Farrowing', horses: 'Foaling' };

export function dueWhat(item) {
  switch (item.kind) {
    case 'meat-clear': return `Meat clear from ${formatDate(item.date)}${item.subject ? ` (after ${item.subject})` : ''}`;
    case 'milk-clear': return `Milk clear from ${formatDate(item.date)}${item.subject ? ` (after ${item.subject})` : ''}`;
    case 'dose': return `${item.subject}: dose ${item.items ? item.items[0].dose : item.dose} of ${item.items ? item.items[0].of : item.of}`;
    case 'birth-due': return `${BIRTH_WORDS[speciesKey(item.subject)] || 'Birth'} due`;
    case 'booster': return `${item.subject}: booster`;
    case 'tag': return `Official tag for ${item.subject ? item.subject.toLowerCase() : 'young'} born here`;
    case 'register': return `Register the birth with ${item.subject}`;
    case 'weigh': return 'Weigh again (not weighed for the set time)';
    case 'batch-expiry': {
      const b = item.items ? item.items[0] : item;
      return `${b.subject} batch ${b.batch} (${b.remaining} ${b.unit} left) ${b.expired ? 'is out of date' : `expires ${formatDate(b.date)}`}`;
    }
    default: return DUE_KINDS[item.kind] || item.kind;
  }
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
    { title: 'Official tag', value: (i) => of(i).officialTag || '' },
    { title: 'Management tag', value: (i) => of(i).managementTag || '' },
    { title: 'Species', value: (i) => of(i).species || '', print: true },
  ];
}
