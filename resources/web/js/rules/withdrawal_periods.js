// A medicine's withdrawal as its label states it: for each species it names, a period for meat
// and offal, for milk and for eggs, in the unit the label uses. A period is `{ amount, unit }`;
// a product the label gives no period for (the medicine is not authorised for it) is null.
// `medicine.periods` maps a species key, or EVERY_SPECIES, to `{ meat, milk, eggs }`.
import { speciesKey } from './id_deadlines.js';

export const PRODUCTS = ['meat', 'milk', 'eggs'];
export const PRODUCT_NAMES = { meat: 'meat and offal', milk: 'milk', eggs: 'eggs' };
export const UNITS = { meat: ['days', 'hours'], milk: ['days', 'hours', 'milkings'], eggs: ['days', 'hours'] };

// The row of a medicine recorded before labels named species: its periods hold for every species.
export const EVERY_SPECIES = 'any';

export function isPeriod(p) {
  return !!p && Number.isFinite(p.amount) && p.amount >= 0 && Object.values(UNITS).flat().includes(p.unit);
}

// "28 days", "84 hours", "7 milkings", "1 day"; dry-cow therapy "96 hours after calving, at least
// 58 days after the treatment".
export function periodText(p) {
  if (!isPeriod(p)) return '—';
  const amount = (n, unit) => `${n} ${n === 1 ? unit.replace(/s$/, '') : unit}`;
  if (!p.fromCalving) return amount(p.amount, p.unit);
  const minimum = amount(p.atLeastDays || 0, 'days');
  return `${amount(p.amount, p.unit)} after calving, at least ${minimum} after the treatment`;
}

// The periods of a medicine written before `periods` (whole days, the same for every species).
export function legacyPeriods(medicine) {
  const days = (n) => ({ amount: Number.isFinite(Number(n)) && Number(n) >= 0 ? Number(n) : 0, unit: 'days' });
  return {
    [EVERY_SPECIES]: {
      meat: days(medicine.meatDays),
      milk: medicine.notForMilk ? null : days(medicine.milkDays),
      eggs: null,
    },
  };
}

export function medicinePeriods(medicine) {
  if (medicine && medicine.periods && typeof medicine.periods === 'object') return medicine.periods;
  return legacyPeriods(medicine || {});
}

// The label's row for a species: its own, else the every-species row; null when the label does not
// name the species at all.
export function labelRow(medicine, species) {
  const periods = medicinePeriods(medicine);
  return periods[speciesKey(species)] || periods[EVERY_SPECIES] || null;
}

// The label's period of one product for one species, or null (not on the label).
export function labelPeriod(medicine, species, product) {
  const row = labelRow(medicine, species);
  return row && isPeriod(row[product]) ? row[product] : null;
}

// The species keys the label names (EVERY_SPECIES for an older medicine).
export function labelSpecies(medicine) {
  return Object.keys(medicinePeriods(medicine));
}

// The longest period of one product for any species on the label, in hours; null when no species
// has one. Milkings are counted at the farm's milkings a day.
export function longestHours(medicine, product, milkingsPerDay) {
  let longest = null;
  for (const row of Object.values(medicinePeriods(medicine))) {
    const p = row && row[product];
    if (!isPeriod(p)) continue;
    const hours = periodHours(p, milkingsPerDay);
    if (longest === null || hours > longest) longest = hours;
  }
  return longest;
}

export function periodHours(p, milkingsPerDay = 2) {
  if (p.unit === 'days') return p.amount * 24;
  if (p.unit === 'milkings') return p.amount * (24 / milkingsPerDay);
  return p.amount;
}

// "Cattle: meat 28 days, milk 84 hours · Sheep: meat 20 days": the label in one line, for the
// medicines list. `names` maps a species key to the name shown.
export function labelSummary(medicine, names = {}) {
  return Object.entries(medicinePeriods(medicine)).map(([key, row]) => {
    const who = key === EVERY_SPECIES ? 'Every species' : names[key] || key;
    const foods = PRODUCTS.filter((p) => row && isPeriod(row[p])).map((p) => `${p} ${periodText(row[p])}`);
    if (medicine.notForMilk) foods.push('not for milk');
    return `${who}: ${foods.join(', ') || 'no period'}`;
  }).join(' · ');
}
