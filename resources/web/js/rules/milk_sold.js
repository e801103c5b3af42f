// Which animals' milk goes for people. A farm names the species whose milk it sells (a dairy its
// cows, a smallholding its goats, a beef herd none); milk withdrawal matters only for those, so
// elsewhere no milk date, column or "not for milk" flag is shown or counted.
import { speciesKey } from './id_deadlines.js';

export const MILK_SPECIES = ['cattle', 'goats', 'sheep'];
export const MILK_SPECIES_NAMES = { cattle: 'Cattle', goats: 'Goats', sheep: 'Sheep' };

// The species keys whose milk is sold. A farm that has not said keeps every milk species counted,
// as before the setting: hiding a withdrawal on a guess is the unsafe way round.
export function milkSoldSpecies(settings = {}) {
  const own = settings.milkSoldFor;
  if (!Array.isArray(own)) return new Set(MILK_SPECIES);
  return new Set(own.filter((s) => MILK_SPECIES.includes(s)));
}

export function milkIsSold(settings, species) {
  return milkSoldSpecies(settings).has(speciesKey(species));
}

export function anyMilkSold(settings) {
  return milkSoldSpecies(settings).size > 0;
}
