// Milk at a milking: for one milking, whose milk must be kept out of the tank and until when, and
// whose may go in. The answer is the withdrawal rule's own: milk goes in only when the animal's
// status on the milking's day bars nothing and its clear milking is this one or an earlier one.
import { isoFromDayNumber } from './dates.js';
import { withdrawalStatus } from './withdrawal.js';

// Whether milk from an animal with these records may go in the tank at `milking`.
export function milkFitAt(records, milking, { minutes, milking: givesMilk = true } = {}) {
  const status = withdrawalStatus(records, isoFromDayNumber(milking.day), { minutes, milking: givesMilk });
  if (status.milkBarred) return { fit: false, status };
  const clear = status.milkClearMilking;
  return { fit: !clear || clear.stamp <= milking.stamp, status };
}

// The animals split for the tank at `milking`: `out` (kept out, with the status that says until
// when) and `in`. `animals` are those in milk; `recordsOf(id)` their records.
export function tankerList(animals, recordsOf, milking, minutes) {
  const out = [];
  const fit = [];
  for (const animal of animals) {
    const verdict = milkFitAt(recordsOf(animal.id), milking, { minutes });
    if (verdict.fit) fit.push(animal);
    else out.push({ animal, status: verdict.status });
  }
  return { out, in: fit };
}
