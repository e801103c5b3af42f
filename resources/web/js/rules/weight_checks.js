// Numbers a scale could give: a weight of zero or less, or beyond any animal of its species, is
// refused; one unlikely for the animal's age (a 420 kg newborn calf, whose gain would then read
// as a loss) is asked about before it is saved. Limits by species, in kg.
import { daysBetween, isIsoDate } from './dates.js';
import { speciesKey } from './id_deadlines.js';

const LIMITS = {
  cattle: { name: 'cattle', max: 1800, newborn: 75 },
  sheep: { name: 'sheep', max: 200, newborn: 10 },
  goats: { name: 'goats', max: 160, newborn: 8 },
  pigs: { name: 'pigs', max: 450, newborn: 3 },
  horses: { name: 'horses', max: 1300, newborn: 90 },
};
const NEWBORN_DAYS = 7;

// { refusal, question }: texts, or null. `onIso` is the day of the weighing.
export function weightCheck(kg, { species, birthDate, onIso, label = 'the animal' }) {
  const n = Number(kg);
  if (!(Number.isFinite(n) && n > 0)) return { refusal: `Give the weight of ${label} in kg.`, question: null };
  const limits = LIMITS[speciesKey(species)];
  if (!limits) return { refusal: null, question: null };
  if (n > limits.max) {
    return { refusal: `${n} kg is more than any of the ${limits.name} weighs (${limits.max} kg at most): ` +
      `check the weight of ${label}.`, question: null };
  }
  const newborn = isIsoDate(birthDate) && isIsoDate(onIso) && daysBetween(birthDate, onIso) <= NEWBORN_DAYS;
  if (newborn && n > limits.newborn) {
    return { refusal: null, question: `${n} kg for ${label}, newborn, is unlikely: newborn ${limits.name} weigh ` +
      `${limits.newborn} kg or less.` };
  }
  return { refusal: null, question: null };
}

// The checks of a record's weights: its own weight, or the birth weights of a birth's young.
// `animals`: the animals of the record, each with the `label` that names it in a message.
export function recordWeightChecks(fields, animals) {
  if (fields.type === 'weight') {
    return animals.map((a) => weightCheck(fields.weightKg, { species: a.species, birthDate: a.birthDate,
      onIso: fields.date, label: a.label }));
  }
  if (fields.type !== 'birth') return [];
  const species = animals[0] ? animals[0].species : '';
  const weighed = (y) => y.birthWeightKg !== '' && y.birthWeightKg !== null && y.birthWeightKg !== undefined;
  return (fields.litter || []).filter(weighed)
    .map((y, i) => weightCheck(y.birthWeightKg, { species, birthDate: fields.date, onIso: fields.date,
      label: `young ${i + 1}` }));
}
