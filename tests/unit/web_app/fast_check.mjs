// fast-check as pinned in tools/fast-check/ (scripts/install-fast-check.sh installs it; make test
// runs that before the rules).
export { default } from '../../../tools/fast-check/node_modules/fast-check/lib/fast-check.js';
