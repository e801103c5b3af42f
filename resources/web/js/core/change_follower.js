// What a stored copy of something worked out from the farm needs to be brought up to date: the
// changes announced since it was last brought up to date, or `whole` when one of them cannot be
// followed edit by edit (a new day, a document put in place), or when so many have gathered while
// nobody asked that working it all out afresh is as quick.
const MOST_FOLLOWED = 500;

export function followChanges(farm) {
  let waiting = { changes: [], whole: true };
  farm.onChange((what) => {
    if (waiting.whole) return;
    const followed = what && what.change && what.change.kind !== 'replaceDocument';
    if (followed && waiting.changes.length < MOST_FOLLOWED) waiting.changes.push(what.change);
    else waiting = { changes: [], whole: true };
  });
  return {
    // The changes (or `whole`) since the last take; the next take starts from here.
    take() {
      const taken = waiting;
      waiting = { changes: [], whole: false };
      return taken;
    },
  };
}
