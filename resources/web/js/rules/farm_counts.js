// The farm at a glance: the animals on the register now, by species, sex and age band.
import { addMonths, isIsoDate } from './dates.js';
import { isOnRegister } from './schema.js';

export const AGE_BANDS = [
  { key: 'under6m', label: 'Under 6 months', months: 6 },
  { key: 'under1y', label: '6 to 12 months', months: 12 },
  { key: 'under2y', label: '1 to 2 years', months: 24 },
  { key: 'older', label: 'Over 2 years', months: Infinity },
  { key: 'unknown', label: 'Age not known' },
];

// The band an animal born on `birthDate` is in on `today`: under 6 months when born after the
// day 6 months before today, and so on. The limits are worked out once for a whole register.
export function ageBander(today) {
  const limits = AGE_BANDS.filter((b) => Number.isFinite(b.months)).map((b) => [addMonths(today, -b.months), b.key]);
  return (birthDate) => {
    if (!isIsoDate(birthDate) || birthDate > today) return 'unknown';
    for (const [limit, key] of limits) if (birthDate > limit) return key;
    return 'older';
  };
}

// One row per species (in order of how many there are), with a total row: counts by sex and
// age band, and how many are in withdrawal. `inWithdrawal(id)` tells the latter.
// `batches` ({ batch, count, birthDate, inWithdrawal }, see rules/batches.js) count as many head
// of their species, sex not known.
export function registerCounts(animals, today, inWithdrawal = () => false, batches = []) {
  const ageBand = ageBander(today);
  const heads = [];
  for (const a of animals) {
    const head = animalHead(a, ageBand, inWithdrawal);
    if (head) heads.push(head);
  }
  return countHeads(heads, ageBand, batches);
}

// What one animal adds to the counts ({ species, sex, band, withdrawal }), or null when it is
// not on the register; `ageBand` is ageBander's for the day counted.
export function animalHead(a, ageBand, inWithdrawal = () => false) {
  if (!isOnRegister(a)) return null;
  const sex = a.sex === 'female' || a.sex === 'male' ? a.sex : 'unknown';
  return { species: a.species, sex, band: ageBand(a.birthDate), withdrawal: inWithdrawal(a.id) };
}

// The counts of the batches and then the animals' heads, in that order: a species' row is named
// as its first head writes it.
export function countHeads(heads, ageBand, batches = []) {
  const rows = new Map();
  const total = emptyRow('All species');
  // Each species as written is read once, not once an animal.
  const written = new Map();
  const rowOf = (species) => {
    let row = written.get(species);
    if (!row) written.set(species, (row = speciesRow(rows, species)));
    return row;
  };
  for (const b of batches) {
    const band = ageBand(b.birthDate);
    countHead(rowOf(b.batch.species), b.count, 'unknown', band, b.inWithdrawal);
    countHead(total, b.count, 'unknown', band, b.inWithdrawal);
  }
  for (const head of heads) {
    countHead(rowOf(head.species), 1, head.sex, head.band, head.withdrawal);
    countHead(total, 1, head.sex, head.band, head.withdrawal);
  }
  const byCount = (x, y) => y.total - x.total || x.species.localeCompare(y.species);
  return { rows: [...rows.values()].sort(byCount), total };
}

// The species' row, made on its first head; species are told apart whatever their case.
function speciesRow(rows, species) {
  const name = (species || '').trim() || 'Species not given';
  const key = name.toLowerCase();
  if (!rows.has(key)) rows.set(key, emptyRow(name));
  return rows.get(key);
}

function countHead(row, count, sex, band, inWithdrawal) {
  row.total += count;
  row.sex[sex] += count;
  row.age[band] += count;
  if (inWithdrawal) row.withdrawal += count;
}

function emptyRow(species) {
  const age = Object.fromEntries(AGE_BANDS.map((b) => [b.key, 0]));
  return { species, total: 0, sex: { female: 0, male: 0, unknown: 0 }, age, withdrawal: 0 };
}
