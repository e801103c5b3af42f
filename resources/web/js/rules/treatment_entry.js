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
