// What the treatment form offers and checks beyond the medicine's own withdrawal.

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
