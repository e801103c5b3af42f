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
  const rows = new Map();
  const total = emptyRow('All species');
  const ageBand = ageBander(today);
  for (const b of batches) {
    const band = ageBand(b.birthDate);
    for (const row of [speciesRow(rows, b.batch.species), total]) {
      countHead(row, b.count, 'unknown', band, b.inWithdrawal);
    }
  }
  for (const a of animals) {
    if (!isOnRegister(a)) continue;
    const band = ageBand(a.birthDate);
    const sex = a.sex === 'female' || a.sex === 'male' ? a.sex : 'unknown';
    const withdrawal = inWithdrawal(a.id);
    for (const row of [speciesRow(rows, a.species), total]) countHead(row, 1, sex, band, withdrawal);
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
