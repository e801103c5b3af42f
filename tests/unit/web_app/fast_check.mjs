// fast-check as pinned in tools/fast-check/ (scripts/install-node-tools.sh installs it before the
// node tests run), for the property-based tests of the rules over dates and counts.
import fc from '../../../tools/fast-check/node_modules/fast-check/lib/fast-check.js';

export default fc;

// Enough runs to meet the rare cases, few enough for a test run on two cores.
export const RUNS = { numRuns: 300 };
