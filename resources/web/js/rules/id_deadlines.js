// When young born on the farm must carry their official identity, and when a birth must be
// registered, by species and by the country of the holding. The defaults are the rules of the
// four UK countries; a farm may set its own per species (a flock housed overnight tags within
// 6 months, not 9, for example).
import { addDays, addMonths } from './dates.js';

export const COUNTRIES = {
  england: { name: 'England', registry: 'BCMS' },
  wales: { name: 'Wales', registry: 'BCMS' },
  scotland: { name: 'Scotland', registry: 'ScotEID' },
  'northern-ireland': { name: 'Northern Ireland', registry: 'APHIS (DAERA)' },
};

// The same deadlines hold in all four countries; only where a birth is registered differs.
// Pigs are identified before they leave the holding, which is no date that can fall due.
const UK_RULES = {
  cattle: { tagDays: 20, registerDays: 27 },
  sheep: { tagMonths: 9 },
  goats: { tagMonths: 9 },
  pigs: {},
};

const positive = (n) => Number.isFinite(Number(n)) && Number(n) > 0;

export function speciesKey(species) {
  const s = String(species || '').trim().toLowerCase();
  if (['cattle', 'cow', 'cows', 'bovine', 'beef', 'dairy'].includes(s)) return 'cattle';
  if (['sheep', 'ewe', 'ewes', 'lamb', 'lambs'].includes(s)) return 'sheep';
  if (['goat', 'goats'].includes(s)) return 'goats';
  if (['pig', 'pigs', 'swine', 'sow', 'sows'].includes(s)) return 'pigs';
  if (['horse', 'horses', 'pony', 'ponies'].includes(s)) return 'horses';
  return s;
}

// A CPH number is county/parish/holding ("66/123/4567"); Scottish counties are 66 to 98 and
// Welsh ones 50 to 65. Northern Ireland has no CPH of this form, so it is chosen in the settings.
export function countryOfHolding(holdingNumber) {
  const m = /^\s*(\d{2})\s*\/\s*\d{3}\s*\/\s*\d{4}\s*$/.exec(String(holdingNumber || ''));
  if (!m) return null;
  const county = Number(m[1]);
  if (county >= 66 && county <= 98) return 'scotland';
  if (county >= 50 && county <= 65) return 'wales';
  return 'england';
}

export function farmCountry(settings, holdingNumber) {
  if (settings && COUNTRIES[settings.country]) return settings.country;
  return countryOfHolding(holdingNumber) || 'england';
}

// The rule for a species: the farm's own setting, field by field over the country's default.
export function idRule(species, settings = {}) {
  const key = speciesKey(species);
  const own = (settings.idRules || {})[key] || {};
  const base = { ...(UK_RULES[key] || {}) };
  // A farm's own tagging time, in days or in months, replaces the default in either unit.
  if (positive(own.tagDays) || positive(own.tagMonths)) { delete base.tagDays; delete base.tagMonths; }
  return { ...base, ...own };
}

// The last day on which the young may still be tagged, or null when no date applies.
export function tagDueDate(birthDate, rule) {
  if (positive(rule.tagDays)) return addDays(birthDate, Number(rule.tagDays));
  if (positive(rule.tagMonths)) return addMonths(birthDate, Number(rule.tagMonths));
  return null;
}

export function registerDueDate(birthDate, rule) {
  return positive(rule.registerDays) ? addDays(birthDate, Number(rule.registerDays)) : null;
}

// Identified as the law asks: an official tag, or for sheep and goats an electronic one (their
// electronic tag is an official identifier, its number holding the flock mark).
export function hasOfficialIdentity(animal) {
  if (String(animal.officialTag || '').trim()) return true;
  const key = speciesKey(animal.species);
  return (key === 'sheep' || key === 'goats') && !!String(animal.electronicTag || '').trim();
}

// The last day an animal on the register may still go without its official tag: young born here
// by their species' deadline; null when it is identified, or when no date applies (bought in, pigs).
export function officialTagDeadline(animal, settings = {}) {
  if (hasOfficialIdentity(animal) || animal.origin !== 'born' || !animal.birthDate) return null;
  return tagDueDate(animal.birthDate, idRule(animal.species, settings));
}

// The animals on the register without an official tag, the soonest deadline first: a legal
// deadline never drops out of sight, whatever the days ahead or the overdue window.
export function untaggedAnimals(animals, settings, isOnRegister) {
  const list = animals.filter((a) => isOnRegister(a) && !hasOfficialIdentity(a))
    .map((animal) => ({ animal, deadline: officialTagDeadline(animal, settings) }));
  return list.sort((a, b) => (a.deadline || '9999').localeCompare(b.deadline || '9999'));
}

// What Today says of them: how many, how many overdue, and the next deadline.
export function untaggedSummary(untagged, today) {
  const overdue = untagged.filter((u) => u.deadline && u.deadline < today).length;
  const next = untagged.find((u) => u.deadline && u.deadline >= today);
  return { count: untagged.length, overdue, nextDeadline: next ? next.deadline : null };
}
