{ The greeter of the console edition. }
program Greeter;

const
  Title = 'Welcome';

begin
  WriteLn(Title);
  WriteLn('Hello, world!');
  WriteLn('Good bye');
end.
