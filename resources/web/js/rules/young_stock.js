// Where the young of a birth go by default.

// A group named for young stock.
const YOUNG_GROUP = /lamb|calf|calves|kid|piglet|young|foal|weaner/i;

// A group for the young by default: one named for young stock, never the dam's own; when such
// groups are named by year ("Lambs 2026"), the one of the birth's year, or none.
export function defaultYoungGroup(groups, dam, year = '') {
  const young = groups.filter((x) => !x.archived && YOUNG_GROUP.test(x.name) && (!dam || x.id !== dam.groupId));
  const yearOf = (x) => (/\b(19|20)\d\d\b/.exec(x.name) || [''])[0];
  const g = young.some(yearOf) && year ? young.find((x) => yearOf(x) === String(year)) : young[0];
  return g ? g.id : '';
}
