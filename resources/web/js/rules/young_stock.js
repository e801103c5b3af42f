// Where the young of a birth go by default.

// A group named for young stock.
const YOUNG_GROUP = /lamb|calf|calves|kid|piglet|young|foal|weaner/i;

// A group for the young by default: one named for young stock, never the dam's own.
export function defaultYoungGroup(groups, dam) {
  const g = groups.find((x) => !x.archived && YOUNG_GROUP.test(x.name) && (!dam || x.id !== dam.groupId));
  return g ? g.id : '';
}
