// This computer's part in a shared farm, without the files: its clock, its own log's numbering
// and the merge state of everything it has taken. Each change of the farm becomes the next entry
// of this computer's log (and is folded into its own state at once, so that the farm it draws is
// the farm it shows); the entries of the others are folded in as they come, and the farm is drawn
// again from the state.
import { entryOfChange } from '../rules/change_log.js';
import { observe, startClock, tick } from '../rules/hlc.js';
import { foldEntries, newMergeState } from '../rules/merge_state.js';
import { renderFarm } from '../rules/merge_render.js';

export class FarmSharing {
  // `state` is the merge state to carry on from (a new farm shared starts one from its document).
  constructor({ node, state, clock = startClock(), nowMs = Date.now() }) {
    this.node = node;
    this.state = state;
    this.clock = observe(clock, state.latest, nowMs);
  }

  static share(node, doc) {
    const facts = { ...doc };
    delete facts.conflicts;
    return new FarmSharing({ node, state: newMergeState(facts) });
  }

  // The entries of this computer's own log so far.
  get lastNumber() { return this.state.seen[this.node] || 0; }

  // The entry of one change of this farm made here, or null for a change not told edit by edit.
  record(change, nowMs) {
    const { clock, stamp } = tick(this.clock, nowMs, this.node);
    const { [this.node]: own, ...seen } = this.state.seen;
    const entry = entryOfChange(change, { node: this.node, n: (own || 0) + 1, stamp, seen });
    if (!entry) return null;
    this.clock = clock;
    foldEntries(this.state, [entry]);
    return entry;
  }

  // Folds in the entries read from the shared folder (any of them may be known already).
  take(entries, nowMs = Date.now()) {
    const taken = foldEntries(this.state, entries.filter((e) => e.node !== this.node));
    this.clock = observe(this.clock, this.state.latest, nowMs);
    return taken;
  }

  farm() { return renderFarm(this.state); }
}
