// The cascade: a medicine given to a species or for a food its label does not name. The vet states
// the withdrawal period, and the law sets a floor under it, which differs between Great Britain
// and Northern Ireland. The farm's country (settings.country, worked out from the holding number
// when unset) chooses the rule.
import { longestHours, periodHours, PRODUCT_NAMES } from './withdrawal_periods.js';

// Great Britain: the Veterinary Medicines Regulations 2013 (S.I. 2013/2033), Schedule 4,
// paragraph 2(3), as substituted by the Veterinary Medicines (Amendment etc.) Regulations 2024
// (S.I. 2024/567), regulation 121: eggs 1.5 times the longest period for any species or 14 days
// when not authorised for laying birds; milk 1.5 times the longest, 7 days when not authorised
// for milking animals, 1 day where the label's milk period is zero hours; meat and offal 1.5
// times the longest for meat and offal, or 28 days when not authorised for food-producing animals.
// The eggs and milk figures were checked against the amended paragraph's text; its meat
// sub-paragraph was not at hand in full, and the meat figures are those of the NOAH compendium's
// summary of the Great Britain rule (guide to its withdrawal period tables), which agree.
//
// Northern Ireland: Regulation (EU) 2019/6, Article 115(1), which applies there. These figures
// (eggs 10 days when not authorised, a zero-day meat period giving at least 1 day) are the
// Article's as we know it; the text was not at hand to check when they were written.
export const CASCADE_RULES = {
  'great-britain': {
    name: 'Great Britain',
    law: 'Veterinary Medicines Regulations 2013, Schedule 4 paragraph 2(3), as amended in 2024',
    factor: 1.5,
    notAuthorisedDays: { meat: 28, milk: 7, eggs: 14 },
    zeroLabelDays: { milk: 1 },
  },
  'northern-ireland': {
    name: 'Northern Ireland',
    law: 'Regulation (EU) 2019/6, Article 115',
    factor: 1.5,
    notAuthorisedDays: { meat: 28, milk: 7, eggs: 10 },
    zeroLabelDays: { meat: 1, milk: 1 },
  },
};

// The rule of a farm in one of the four UK countries (id_deadlines' country keys).
export function cascadeRegion(country) {
  return country === 'northern-ireland' ? 'northern-ireland' : 'great-britain';
}

// The least period the vet may state for one food, in hours, with the reason in words.
export function cascadeFloor(medicine, product, region, milkingsPerDay = 2) {
  const rule = CASCADE_RULES[region] || CASCADE_RULES['great-britain'];
  const longest = medicine ? longestHours(medicine, product, milkingsPerDay) : null;
  const food = PRODUCT_NAMES[product];
  if (longest === null) {
    const days = rule.notAuthorisedDays[product];
    const why = `${days} days for ${food} when the medicine is not authorised for it (${rule.law})`;
    return { food, hours: days * 24, why };
  }
  const zeroDays = rule.zeroLabelDays[product];
  if (longest === 0 && zeroDays) {
    const why = `${zeroDays} day for ${food} where the label's period is zero (${rule.law})`;
    return { food, hours: zeroDays * 24, why };
  }
  const hours = longest * rule.factor;
  return { food, hours, why: `1.5 times the label's longest period for ${food} in any species (${rule.law})` };
}

// Why a period the vet stated is refused, or null.
export function belowFloorProblem(period, floor, milkingsPerDay = 2) {
  if (periodHours(period, milkingsPerDay) >= floor.hours) return null;
  return `Under the cascade the withdrawal for ${floor.food} is at least ${floorText(floor.hours)}: ${floor.why}.`;
}

// 252 hours reads "10.5 days (252 hours)"; whole days read as days.
export function floorText(hours) {
  const days = hours / 24;
  if (Number.isInteger(days)) return `${days} day${days === 1 ? '' : 's'}`;
  return `${+days.toFixed(2)} days (${+hours.toFixed(1)} hours)`;
}
