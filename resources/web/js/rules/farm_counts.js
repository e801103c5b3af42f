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
    const name = (b.batch.species || '').trim() || 'Species not given';
    const key = name.toLowerCase();
    if (!rows.has(key)) rows.set(key, emptyRow(name));
    for (const row of [rows.get(key), total]) {
      row.total += b.count;
      row.sex.unknown += b.count;
      row.age[ageBand(b.birthDate)] += b.count;
      if (b.inWithdrawal) row.withdrawal += b.count;
    }
  }
  for (const a of animals) {
    if (!isOnRegister(a)) continue;
    const name = (a.species || '').trim() || 'Species not given';
    const key = name.toLowerCase();
    if (!rows.has(key)) rows.set(key, emptyRow(name));
    const band = ageBand(a.birthDate);
    for (const row of [rows.get(key), total]) {
      row.total++;
      row.sex[a.sex === 'female' || a.sex === 'male' ? a.sex : 'unknown']++;
      row.age[band]++;
      if (inWithdrawal(a.id)) row.withdrawal++;
    }
  }
  return { rows: [...rows.values()].sort((x, y) => y.total - x.total || x.species.localeCompare(y.species)), total };
}

function emptyRow(species) {
  return { species, total: 0, sex: { female: 0, male: 0, unknown: 0 }, age: Object.fromEntries(AGE_BANDS.map((b) => [b.key, 0])), withdrawal: 0 };
}
