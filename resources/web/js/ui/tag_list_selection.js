// A stick reader's list as a selection on the register: the animals whose tags it holds are
// selected (for a treatment, a move, a sale or a group, through the register's own buttons), and
// the tags it holds that no animal on the register carries are listed, never dropped in silence.
import { h, field } from './dom.js';
import { openDialog } from './dialog.js';
import { selectByTags } from '../rules/weigh_list.js';

export function openTagListSelection(app, onChosen) {
  const tags = h('textarea', { name: 'tags', rows: 6, autofocus: true,
    placeholder: 'e.g. 826 012345600013, one tag a line, as the reader gives them' });
  const file = h('input', { type: 'file', accept: '.csv,.txt,.tsv,text/csv,text/plain', 'aria-label': 'Reader file' });
  const preview = h('div.tag-list-preview', { 'aria-live': 'polite' });
  let picked = selectByTags('', []);
  const draw = () => {
    picked = selectByTags(tags.value, app.farm.doc.animals);
    preview.replaceChildren(...previewParts(picked).filter(Boolean));
  };
  tags.addEventListener('input', draw);
  file.addEventListener('change', async () => {
    if (!file.files[0]) return;
    tags.value = await file.files[0].text();
    draw();
  });
  openDialog({
    title: 'Select by a list of tags',
    submitLabel: 'Select them',
    body: [field('Tags read', tags, 'Paste the stick reader\'s list, or open the file it exported'),
      h('div.field', h('label', 'Or open the reader\'s file: ', file)), preview],
    onSubmit: () => {
      if (!picked.animals.length) return ['No tag of the list is on the register.'];
      onChosen(picked);
      return null;
    },
  });
}

function previewParts(picked) {
  const n = picked.animals.length;
  return [
    h('p.tag-list-found', `${n} animal${n === 1 ? '' : 's'} found` +
      (picked.repeats ? `; ${picked.repeats} read again` : '') + '.'),
    picked.notFound.length ? h('div.tag-list-missing', h('h3', 'Tags not found on the register'),
      h('ul', picked.notFound.map((l) => h('li', `${l.tags.join(' / ')} (line ${l.line})`)))) : null,
  ];
}

// What the register says once a list has made its selection.
export function notFoundText(picked) {
  const n = picked.animals.length;
  const missing = picked.notFound.map((l) => l.tags.join(' / '));
  return `${n} animal${n === 1 ? '' : 's'} selected from the list.` +
    (missing.length ? ` Not found on the register: ${missing.join(', ')}.` : '');
}
