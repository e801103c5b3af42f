// Animals out of the food chain for good: a horse whose passport declares it not for slaughter
// for human consumption, or a pet. Its meat is never clear, so it is left out of the withdrawal
// counts (excluded, not waiting), any medicine may be given it, and a sale or move for slaughter,
// or a death for meat, is asked about before it is recorded.
export const NEVER_FOR_FOOD_REASONS = [
  ['passport', 'Declared on its passport not for human consumption'],
  ['pet', 'Kept as a pet'],
];

export const NEVER_FOR_FOOD = 'never for food';

export function isNeverForFood(animal) {
  return !!(animal && animal.neverForFood && animal.neverForFood.reason);
}

// The mark as the form gives it: { reason, date }; null when the box is not ticked.
export function neverForFoodMark(reason, date) {
  if (!NEVER_FOR_FOOD_REASONS.some(([key]) => key === reason)) return null;
  return { reason, date: date || '' };
}

// Whether an outgoing record sends the animal towards the food chain.
export function sendsForFood(record) {
  if (record.type === 'death') return !!record.forMeat;
  if (record.type === 'sale') return !!record.forSlaughter;
  if (record.type === 'movement') return record.direction === 'off' && !!record.forSlaughter;
  return false;
}

// "Never for food: declared on its passport not for human consumption".
export function neverForFoodWords(animal) {
  const reason = NEVER_FOR_FOOD_REASONS.find(([key]) => key === animal.neverForFood.reason);
  return `Never for food: ${reason[1].charAt(0).toLowerCase()}${reason[1].slice(1)}`;
}
