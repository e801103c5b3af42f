// What the treatment form offers and checks: doses, courses and the withdrawal it is recorded with.
import { speciesKey } from './id_deadlines.js';
import { PRODUCT_NAMES, isPeriod, labelPeriod, periodHours, periodText } from './withdrawal_periods.js';
import { belowFloorProblem, cascadeFloor } from './cascade_floors.js';
import { milkIsSold } from './milk_sold.js';

// Units offered under the dose box; any other can be typed.
export const DOSE_UNITS = ['ml', 'ml/kg', 'mg', 'g', 'tablet', 'bolus'];

// The number of doses of a course is a whole number, and its last dose is not before its first.
export function courseProblems({ doseCount, lastDoseDate, date }) {
  const problems = [];
  if (doseCount && !(Number.isInteger(Number(doseCount)) && Number(doseCount) > 0)) {
    problems.push('The number of doses is a whole number.');
  }
  if (lastDoseDate && date && lastDoseDate < date) problems.push('The last dose is before the first.');
  return problems;
}

const POULTRY = new Set(['poultry', 'chicken', 'chickens', 'hen', 'hens', 'duck', 'ducks', 'goose', 'geese',
  'turkey', 'turkeys', 'quail']);
const NO_MILK = new Set(['pigs', 'horses']);

// Whether a species gives eggs for people: its layers have an egg withdrawal.
export function laysEggs(species) {
  return POULTRY.has(speciesKey(species));
}

// The foods a species gives for people, whose withdrawal a treatment must carry; milk only where
// the farm's settings say its milk is sold (milk_sold.js), when they are given.
export function foodsOf(species, settings = null) {
  const key = speciesKey(species);
  if (POULTRY.has(key)) return ['meat', 'eggs'];
  if (NO_MILK.has(key) || (settings && !milkIsSold(settings, species))) return ['meat'];
  return ['meat', 'milk'];
}

// Why the periods a treatment is recorded with for one species are refused. Without the cascade
// they are the label's (a longer one is the farmer's choice, never a shorter one); a species or a
// food the label does not name needs the cascade, and under it the vet's period is at least the
// legal floor. `medicine` is null for a medicine typed in by name: its periods are as typed.
export function withdrawalProblems({
  medicine, species, periods, cascade, region, milkingsPerDay = 2, notForMilk = !!(medicine && medicine.notForMilk),
  settings = null,
}) {
  return foodsOf(species, settings).filter((product) => !(product === 'milk' && notForMilk))
    .map((product) => foodProblem({ medicine, species, product, given: periods[product], cascade, region,
      milkingsPerDay }))
    .filter(Boolean);
}

function foodProblem({ medicine, species, product, given, cascade, region, milkingsPerDay }) {
  const food = PRODUCT_NAMES[product];
  const label = medicine ? labelPeriod(medicine, species, product) : null;
  if (!cascade && medicine && !label) {
    return `The label of ${medicine.name} gives no withdrawal for ${food} in ${species}: ` +
      'the vet states it under the cascade.';
  }
  if (!isPeriod(given)) return `Give the withdrawal for ${food} (${species}).`;
  if (cascade) {
    const problem = belowFloorProblem(given, cascadeFloor(medicine, product, region, milkingsPerDay), milkingsPerDay);
    return problem ? `${species}: ${problem}` : null;
  }
  if (label && periodHours(given, milkingsPerDay) < periodHours(label, milkingsPerDay)) {
    return `The withdrawal for ${food} (${species}) is shorter than the label's ${periodText(label)}.`;
  }
  return label ? dryCowProblem(medicine, species, given, label) : null;
}

// A label that counts the milk from calving (dry-cow therapy) holds it until the cow calves: the
// same hours counted from the dose instead, or a shorter minimum, would let her milk go too soon.
function dryCowProblem(medicine, species, given, label) {
  if (!label.fromCalving) return null;
  if (!given.fromCalving) {
    return `The label of ${medicine.name} counts the milk of ${species} from calving: record it as dry-cow therapy.`;
  }
  if ((given.atLeastDays || 0) < (label.atLeastDays || 0)) {
    return `The milk of ${species} is held at least ${label.atLeastDays} days after the treatment on the label of ` +
      `${medicine.name}, not ${given.atLeastDays || 0}.`;
  }
  return null;
}

// The next dose of a course as its form opens from the dose that fell due: the same medicine,
// quantity, batch, time of day and withdrawal as the dose before it, on the day it fell due (or
// today, when it falls due later: a record is of a dose given). A dose recorded before periods
// carries whole days only: the form takes the label's periods instead.
export function nextDoseFields(last, dueDate, today) {
  // Who gives it is chosen again, as for every treatment (givenByChoices).
  const keep = ['medicineId', 'medicine', 'dose', 'doseUnit', 'route', 'reason', 'batch', 'purchaseId',
    'notForMilk', 'periods', 'cascade', 'courseDoses', 'doseTime'];
  const fields = Object.fromEntries(keep.filter((k) => last[k] !== undefined).map((k) => [k, last[k]]));
  return { ...fields, date: dueDate && dueDate < today ? dueDate : today };
}

// Who gave a treatment is chosen, never carried over from the last one (a farmer's own doses
// were saved as given by the vet): the box starts with the farm's keeper, and the names given
// before are offered, the most used first.
export function givenByChoices(doc, { count = 5 } = {}) {
  const uses = new Map();
  for (const r of doc.records) {
    const name = (r.givenBy || '').trim();
    if (!name || r.deleted) continue;
    const key = name.toLowerCase();
    const seen = uses.get(key);
    if (seen) seen.n += 1; else uses.set(key, { name, n: 1 });
  }
  const start = ((doc.farm || {}).keeper || '').trim();
  const names = [...uses.values()].filter((u) => u.name.toLowerCase() !== start.toLowerCase())
    .sort((a, b) => b.n - a.n || a.name.localeCompare(b.name)).slice(0, count).map((u) => u.name);
  return { start, names };
}
