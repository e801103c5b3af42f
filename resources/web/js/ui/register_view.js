// The herd or flock register: every animal, filtered by the search box and the filters, sorted by
// a column, drawn row by row only where it can be seen.
import { h, select } from './dom.js';
import { VirtualList } from './virtual_list.js';
import { NarrowingSearch } from '../rules/search.js';
import { ageText, formatDate } from '../rules/dates.js';
import { placeText, registerColumns } from '../core/lists.js';
import { isEnteredInError, isOnRegister } from '../rules/schema.js';
import { weightSummaryOf } from '../core/farm_due.js';
import { gainText, kgText } from '../core/weight_lines.js';
import { openAnimalForm } from './animal_form.js';
import { openSeveralAnimalsForm } from './several_animals_form.js';
import { clickSelection } from '../rules/selection.js';
import { openRecordForm } from './record_form.js';

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

function columns(farm) {
  return [
    { key: 'officialTag', title: 'Official tag', value: (a) => a.officialTag || '' },
    { key: 'managementTag', title: 'Mgmt', value: (a) => a.managementTag || '' },
    { key: 'name', title: 'Name', value: (a) => a.name || '' },
    { key: 'species', title: 'Species', value: (a) => a.species || '', cls: 'wide-only' },
    { key: 'breed', title: 'Breed', value: (a) => a.breed || '', cls: 'wide-only' },
    { key: 'sex', title: 'Sex', value: (a) => ({ female: 'F', male: a.castrated ? 'M (c)' : 'M' }[a.sex] || '?') },
    { key: 'birthDate', title: 'Age', value: (a) => ageText(a.birthDate, farm.today), sortValue: (a) => a.birthDate || '9999' },
    { key: 'weight', title: 'Kg', cls: 'widest-only', value: (a) => kgText(weightSummaryOf(farm, a.id).last) },
    { key: 'gain', title: 'Gain/d', cls: 'widest-only', value: (a) => gainText(weightSummaryOf(farm, a.id).gain) },
    { key: 'group', title: 'Group', value: (a) => farm.groupName(a.groupId), cls: 'wide-only' },
    { key: 'location', title: 'Location', value: (a) => placeText(farm, a) },
  ];
}

export function statusBadges(farm, a) {
  const badges = [];
  if (a.status !== 'active') badges.push(h(`span.badge.${a.status}`, a.status));
  const w = farm.withdrawalOf(a.id);
  if (a.enteredInError) badges.push(h('span.badge.error', 'entered in error'));
  if (w && isOnRegister(a)) {
    const until = [w.meatClear, w.milkClear].filter(Boolean).sort().pop();
    const milk = w.milkBarred ? 'milk not for people' : `milk clear ${w.milkClear ? formatDate(w.milkClear) : 'now'}`;
    badges.push(h('span.badge.withdrawal', { title: `Meat clear ${w.meatClear ? formatDate(w.meatClear) : 'now'}, ${milk}` },
      w.milkBarred ? [w.meatClear && `meat ${formatDate(w.meatClear)}`, 'no milk'].filter(Boolean).join(' · ')
        : `withdrawal to ${formatDate(until)}`));
  }
  return badges;
}

export function registerView(app, el) {
  const farm = app.farm;
  const state = app.state;
  const cols = columns(farm);
  let sortedFor = null;
  let sortedIndex = [];
  const search = new NarrowingSearch();

  const sortedSearchIndex = () => {
    const index = farm.getSearchIndex();
    const key = `${state.sort.key}:${state.sort.dir}`;
    if (!sortedFor || sortedFor.index !== index || sortedFor.key !== key) {
      const col = cols.find((c) => c.key === state.sort.key) || cols[1];
      const value = col.sortValue || col.value;
      const tieBreak = (a) => a.managementTag || a.officialTag || a.name || '';
      sortedIndex = index.slice().sort((x, y) => state.sort.dir * (collator.compare(value(x.animal), value(y.animal)) ||
        collator.compare(tieBreak(x.animal), tieBreak(y.animal))));
      sortedFor = { index, key };
    }
    return sortedIndex;
  };

  const speciesFilter = select([['', 'All species'], ...farm.speciesList().map((s) => [s, s])], state.filters.species, { 'aria-label': 'Species' });
  const statusFilter = select([['active', 'On the register now'], ['all', 'All, departed too'], ['sold', 'Sold'], ['dead', 'Dead'], ['culled', 'Culled'], ['error', 'Entered in error']],
    state.filters.status, { 'aria-label': 'Status' });
  const groupFilter = select([['', 'All groups'], ...farm.doc.groups.filter((g) => !g.archived).map((g) => [g.id, g.name])], state.filters.groupId, { 'aria-label': 'Group' });
  const withdrawalFilter = h('input', { type: 'checkbox', checked: state.filters.inWithdrawal });
  const count = h('span.count', { 'aria-live': 'polite' });
  const recordSelected = h('button', { type: 'button', onclick: () => openRecordForm(app, { animalIds: [...state.selected] }) });
  const clearSelection = h('button.link', { type: 'button', onclick: () => { state.selected.clear(); refresh(); } }, 'Clear selection');
  const selectAll = h('input', { type: 'checkbox', 'aria-label': 'Select every animal in the list' });

  const readFilters = () => {
    Object.assign(state.filters, { species: speciesFilter.value, status: statusFilter.value, groupId: groupFilter.value, inWithdrawal: withdrawalFilter.checked });
    refresh({ top: true });
  };
  [speciesFilter, statusFilter, groupFilter, withdrawalFilter].forEach((x) => x.addEventListener('change', readFilters));

  const head = h('div.grid-row.grid-head', { role: 'row' },
    h('span.cell.sel', { role: 'columnheader' }, selectAll),
    cols.map((c) => h(`span.cell${c.cls ? '.' + c.cls : ''}`, { role: 'columnheader', 'aria-sort': state.sort.key === c.key ? (state.sort.dir > 0 ? 'ascending' : 'descending') : 'none' },
      h('button.sort', { type: 'button', onclick: () => sortBy(c.key) }, c.title, state.sort.key === c.key ? (state.sort.dir > 0 ? ' ▲' : ' ▼') : ''))),
    h('span.cell.status', { role: 'columnheader' }, 'Status'));

  const sortBy = (key) => {
    state.sort = { key, dir: state.sort.key === key ? -state.sort.dir : 1 };
    app.show('register');
  };

  const list = new VirtualList({
    label: 'Animals',
    onOpen: (a) => app.show('animal', { animalId: a.id }),
    onToggle: (a) => toggle(a.id),
    renderRow: (a) => {
      const check = h('input', { type: 'checkbox', checked: state.selected.has(a.id), 'aria-label': `Select ${a.name || a.officialTag || a.managementTag}`, tabIndex: -1, onclick: (e) => toggle(a.id, { range: e.shiftKey }) });
      return h(`div.grid-row${a.status !== 'active' ? '.departed' : ''}${state.selected.has(a.id) ? '.selected' : ''}`,
        h('span.cell.sel', { role: 'gridcell' }, check),
        cols.map((c) => { const v = c.value(a); return h(`span.cell${c.cls ? '.' + c.cls : ''}`, { role: 'gridcell', title: v.length > 8 ? v : undefined }, v); }),
        h('span.cell.status', { role: 'gridcell' }, statusBadges(farm, a)));
    },
  });

  let anchor = null;
  const toggle = (id, { range = false } = {}) => {
    const chosen = clickSelection(results.map((x) => x.id), state.selected, anchor, id, { range });
    state.selected.clear();
    for (const x of chosen) state.selected.add(x);
    anchor = id;
    updateSelection();
    list.refresh();
  };

  let results = [];
  selectAll.addEventListener('change', () => {
    if (selectAll.checked) results.forEach((a) => state.selected.add(a.id));
    else results.forEach((a) => state.selected.delete(a.id));
    updateSelection();
    list.refresh();
  });

  const updateSelection = () => {
    const n = state.selected.size;
    recordSelected.textContent = n ? `Record for ${n} selected…` : 'Add a record…';
    clearSelection.hidden = n === 0;
    selectAll.checked = results.length > 0 && results.every((a) => state.selected.has(a.id));
  };

  function refresh({ top = false } = {}) {
    results = search.run(sortedSearchIndex(), state.query, state.filters, (id) => farm.isInWithdrawalNow(id), farm.version);
    list.setItems(results, { keepScroll: !top });
    // "n of m": m is what the status filter covers (the animals on the register now, by default).
    const total = farm.doc.animals.filter((a) => (state.filters.status === 'active' ? isOnRegister(a) : !isEnteredInError(a))).length;
    count.textContent = results.length === total ? `${total} animal${total === 1 ? '' : 's'}` : `${results.length} of ${total} animals`;
    // What is selected is always in sight: an animal that leaves the list (sold, filtered out)
    // leaves the selection, so "Record for n selected" never reaches an animal not shown.
    const shown = new Set(results.map((a) => a.id));
    for (const id of state.selected) if (!shown.has(id)) state.selected.delete(id);
    updateSelection();
    app.lastRegisterResults = results;
  }

  el.append(
    h('div.toolbar',
      h('h1', 'Register'),
      h('div.filters', { 'data-reads': '' }, speciesFilter, statusFilter, groupFilter, h('label.check', withdrawalFilter, ' In withdrawal')),
      count,
      h('div.actions',
        clearSelection,
        recordSelected,
        h('button.primary', { type: 'button', onclick: () => openAnimalForm(app, null, (a) => app.show('animal', { animalId: a.id })) }, 'Add an animal…'),
        h('button', { type: 'button', onclick: () => openSeveralAnimalsForm(app) }, 'Add several…'),
        h('button', { type: 'button', onclick: () => app.chooseImportFile() }, 'Import…'),
        h('button', { type: 'button', onclick: () => app.exportList('register', results) }, 'Export CSV'),
        h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    farm.doc.animals.length ? h('div.table', { role: 'presentation' }, head, list.el)
      : h('div.empty', h('p', 'The register is empty. Add your animals one by one with “Add an animal…”, bring them in from a spreadsheet with “Import…”, or restore a back-up under “Farm and back-ups”.')));
  refresh();

  return {
    refresh,
    canRefresh: farm.doc.animals.length > 0,
    focusList: () => list.moveTo(0),
    openFirst: () => { if (results[0]) app.show('animal', { animalId: results[0].id }); },
    printDocument: () => app.printTable('Herd register', registerColumns(farm), results,
      state.filters.status === 'active' && !state.query ? 'Animals on the register now' : describeFilters(app)),
    destroy: () => list.destroy(),
  };
}

function describeFilters(app) {
  const f = app.state.filters;
  const bits = [];
  if (app.state.query) bits.push(`matching "${app.state.query}"`);
  if (f.species) bits.push(f.species);
  bits.push({ active: 'on the register now', all: 'all animals, departed too', error: 'entered in error' }[f.status] || f.status);
  if (f.groupId) bits.push(`group ${app.farm.groupName(f.groupId)}`);
  if (f.inWithdrawal) bits.push('in withdrawal');
  return bits.join(' · ');
}
