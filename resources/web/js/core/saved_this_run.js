// Every load of the page in one run of the shell gets the document as it was when the shell
// started, a reload from the menu or after a crash of the page's process included. Once the run
// has saved, that text is older than the file on disk, and saving it back would undo every change
// since the start. The page's session storage lives as long as the shell's web view and survives
// those reloads, so it carries the mark from one load to the next.
const MARK = 'kv-saved-this-run';

export function savedEarlierThisRun(storage) {
  try {
    return !!storage && storage.getItem(MARK) === '1';
  } catch {
    return false;
  }
}

// Set when a save is posted, not when it is answered: a save posted as the page goes away is
// written, but its answer never reaches the page.
export function noteSavedThisRun(storage) {
  try {
    if (storage) storage.setItem(MARK, '1');
  } catch {
    // Without session storage there is nothing to carry the mark; saving goes on as before.
  }
}
