// Printed documents carry values from farm documents and back-ups that may have been made by
// hand: whatever a value holds, it stays text in the print, and the print runs no script.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { definitionList, isBase64, printDocument, printPhotos, printTable,
  PRINT_CONTENT_POLICY } from '../../../resources/web/js/core/print_html.js';

const HOSTILE = [
  'x" onerror="fetch(\'http://127.0.0.1:9/\')',
  "x' onload='alert(1)",
  '</td></tr></table><script>alert(1)</script>',
  '<img src=x onerror=alert(1)>',
  '<meta http-equiv="refresh" content="0;url=https://example.invalid/">',
  '--><!--',
  '&lt;b&gt; already escaped',
];

// The markup's shape: each tag with its attribute names, in order. A value that escaped into the
// markup changes it.
function shape(html) {
  return [...html.matchAll(/<(\/?[a-zA-Z!][^\s/>]*)((?:\s+[^\s=>]+(?:="[^"]*")?)*)\s*\/?>/g)]
    .map(([, tag, attributes]) => [tag, ...[...attributes.matchAll(/\s+([^\s=>]+)/g)].map((a) => a[1])].join(' '));
}

function builders(value) {
  const farm = { name: value, holdingNumber: value, keeper: value };
  const columns = [{ title: value, print: true, value: () => value },
    { title: 'Tag', print: true, nowrap: true, value: () => value }];
  const body = printTable(columns, [{}, {}]) + definitionList([[value, value], ['Breed', value]]);
  return { document: printDocument({ title: value, subtitle: value, farm, printedOn: '2026-03-10', body }) };
}

test('every value a print document holds stays text, whatever it holds', () => {
  const plain = shape(builders('plain').document);
  for (const value of HOSTILE) {
    const { document } = builders(value);
    assert.deepEqual(shape(document), plain, value);
    assert.ok(!document.includes(value), `the raw value is in the print: ${value}`);
  }
  assert.ok(builders('&lt;b&gt;').document.includes('&amp;lt;b&amp;gt;'),
    'escaped text is escaped again, so it prints as written');
});

test('a print document declares its own policy before anything it loads', () => {
  const html = builders('plain').document;
  const quoted = PRINT_CONTENT_POLICY.replaceAll("'", '&#39;');
  const policy = html.indexOf(`<meta http-equiv="Content-Security-Policy" content="${quoted}">`);
  assert.ok(policy > 0, 'no policy');
  assert.ok(policy < html.indexOf('<link'), 'the policy must come before the style sheet');
  for (const directive of ["default-src 'none'", "img-src 'self' data:", "style-src 'self' 'unsafe-inline'"]) {
    assert.ok(PRINT_CONTENT_POLICY.includes(directive), directive);
  }
  assert.ok(!/script-src|connect-src|https?:/.test(PRINT_CONTENT_POLICY), 'no script and nothing remote');
});

test('photos are drawn only from base64 data', () => {
  const cases = [
    ['/9j/4AAQSkZJRg==', true],
    ['QUJD', true],
    ['QUI=', true],
    ['', false],
    ['QUJ', false],
    ['QU==I', false],
    ['QUJD\n', false],
    [HOSTILE[0], false],
    ['QUJD" onerror="alert(1)', false],
    [null, false],
    [42, false],
  ];
  for (const [data, drawn] of cases) {
    assert.equal(isBase64(data), drawn, String(data));
    assert.equal(printPhotos([data]), drawn ? `<img src="data:image/jpeg;base64,${data}" alt="">` : '', String(data));
  }
  assert.equal(printPhotos(['QUJD', HOSTILE[0], 'QUI=']),
    '<img src="data:image/jpeg;base64,QUJD" alt=""><img src="data:image/jpeg;base64,QUI=" alt="">');
});
